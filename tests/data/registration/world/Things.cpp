// A door and a lamp, declared as the game declares its components.
ENG_COMPONENT(Door) {}
ENG_COMPONENT(Lamp) {}
