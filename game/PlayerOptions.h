#pragma once
#include <string>

#include "engine/input/key_bindings.h"

// The settings a player of the genre expects beyond the look speed, the quality and the frame
// limit, each under a key of its own in the settings store. A stored value of the wrong kind or
// outside its range is dropped from the store with one warning and the key's default is used;
// the other keys are left as they are.
namespace options {

struct Range {
  const char* key;
  float min, max, fallback;
};

// Stops of exposure added to every scene's own: what the first-start calibration sets.
inline constexpr Range kBrightness{"Brightness", -1.f, 1.5f, 0.f};
// The player camera's vertical field of view, degrees.
inline constexpr Range kFieldOfView{"FieldOfView", 50.f, 100.f, 60.f};
// An on/off setting, stored as 0 or 1.
struct Switch {
  const char* key;
  bool fallback;
};

// Dragging up looks down.
inline constexpr Switch kInvertLook{"InvertLook", false};
// Captions for the sounds that matter (a door slamming, steps behind you, the doctor's voice).
inline constexpr Switch kCaptions{"Captions", false};
// Every flash and flicker the game makes held below three a second, and softer.
inline constexpr Switch kReduceFlashing{"ReduceFlashing", false};
// The spider drawn as something that is not a spider; it behaves and bites the same.
inline constexpr Switch kArachnophobia{"Arachnophobia", false};
// The screamers' sound held quieter, and their full-screen close-up skipped.
inline constexpr Switch kSoftScreamers{"SoftScreamers", false};
// The joystick on the right half of the screen, the look on the left, the HUD's buttons mirrored.
inline constexpr Switch kLeftHanded{"LeftHanded", false};
// The frames per second in a corner of the screen.
inline constexpr Switch kShowFps{"ShowFPS", false};

float read(const Range& option);
// Stores `value`, kept inside the range, and saves.
void write(const Range& option, float value);
// Whether the store holds a usable value (the calibration has been done).
bool isSet(const Range& option);

bool read(const Switch& option);
void write(const Switch& option, bool on);

// The language of every text the player reads: the code of one of the string tables ("en",
// "es"). Unset, the system's locale chooses (a language without a table gives English); a
// stored code without a table is dropped with one warning.
inline constexpr const char* kLanguage = "Language";
std::string readLanguage();
// Stores the language and switches every text to it at once.
void writeLanguage(const std::string& code);

// The desktop's walking and acting keys, one setting each ("KeyForward" = "W"). A stored name
// that is no key, or a key an earlier action already has, is dropped and that action keeps its
// default.
inline constexpr const char* kKeySettings[eng::KeyBindings::Count] = {"KeyForward", "KeyBack", "KeyLeft", "KeyRight",
                                                                      "KeyAct"};
eng::KeyBindings readKeys();
void writeKeys(const eng::KeyBindings& keys);

}  // namespace options
