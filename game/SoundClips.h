#pragma once

// The shared sound-effect player's clips (on "AudioSFX"), by their place in its list. The scenes
// order their clip lists this way; code says which sound it means, never the number.
namespace sfx {
constexpr int Refused = 0;           // a refused action: a kit at full health, a puzzle not solved
constexpr int Heal = 1;              // a first-aid kit is used
constexpr int FlashlightSwitch = 2;  // a flashlight, plain or UV, on or off
constexpr int SlotSelect = 3;        // an occupied inventory slot is selected
constexpr int MenuOpen = 4;          // the inventory menu opens
constexpr int DoorLocked = 5;        // a door that does not give way
constexpr int Door1Open = 6;         // sound set 1: the player's doors
constexpr int Door1Close = 7;
constexpr int Door2Open = 8;         // sound set 2: washroom doors and those the enemy opens
constexpr int Door2Close = 9;
constexpr int Pickup = 10;           // an item or the map is picked up
constexpr int Hurt = 11;             // the player is hurt
constexpr int Screamer = 12;         // the specter's scream
constexpr int Unlocked = 13;         // a lock gives way to a key, the lever or the master key
constexpr int Mechanism = 14;        // something heavy moves: the puzzle's chair, the hidden path
constexpr int GameOver = 15;         // the game over; also the zoom-fade image's exit
constexpr int HealthLost = 16;       // the player dies from lost health
constexpr int DoctorKill = 17;       // the doctor kills the player
}  // namespace sfx
