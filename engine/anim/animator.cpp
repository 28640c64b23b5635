/*
 * Reads a list of animation states from JSON and runs them on the base class's mixer, with one
 * name in current_ as the state last entered. load checks the name, reads the file and hands the
 * text to parse, which gives back a complete controller or null with a reason. Animator copies the
 * controller's states into its mixer on create and on enable; play and crossFade then check the
 * name through known, direct the mixer and update current_.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/file_read.h"
#include "engine/anim/clip_file.h"
#include "engine/core/content.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"
#include "engine/scene/registry.h"

namespace eng {

ENG_COMPONENT(Animator) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
}


std::shared_ptr<AnimatorController> AnimatorController::parse(std::string_view text, std::string name,
                                                              std::string& error) {
  using nlohmann::json;
  // With exceptions off, bad JSON comes back as a discarded value, so it has to be tested before
  // anything is looked up in it.
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "expected a JSON object with \"states\"";
    return nullptr;
  }
  // Its messages show what they found, and showing a value walks it.
  if (nestedDeeperThan(doc)) {
    error = fmt::format("nested more than {} deep", kMaxJsonDepth);
    return nullptr;
  }
  auto states = doc.find("states");
  if (states == doc.end() || !states->is_array() || states->empty()) {
    error = "states: expected a non-empty list";
    return nullptr;
  }
  auto controller = std::make_shared<AnimatorController>();
  controller->name = std::move(name);
  for (size_t i = 0; i < states->size(); ++i) {
    const json& s = (*states)[i];
    const std::string where = "states[" + std::to_string(i) + "]";
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("clip") ||
        !s["clip"].is_string()) {
      error = where + ": expected {\"name\": state, \"clip\": clip name}";
      return nullptr;
    }
    State state;
    state.name = s["name"].get<std::string>();
    // find hands out a new copy on each call, so two states that name the same clip do not share
    // its events. A clip that cannot be found fails the whole controller, not just this state.
    state.clip = clips::find(s["clip"].get<std::string>());
    if (!state.clip) {
      error = where + ": no animation clip named \"" + s["clip"].get<std::string>() + "\"";
      return nullptr;
    }
    if (s.contains("speed")) {
      if (!s["speed"].is_number()) {
        error = where + ".speed: expected a number";
        return nullptr;
      }
      state.speed = s["speed"].get<float>();
    }
    if (s.contains("loop")) {
      if (!s["loop"].is_boolean()) {
        error = where + ".loop: expected true or false";
        return nullptr;
      }
      state.loop = s["loop"].get<bool>();
    }
    controller->states.push_back(std::move(state));
  }
  if (auto d = doc.find("default"); d != doc.end()) {
    // The string test comes first because get throws on a value of another type.
    bool ok = d->is_string() && std::any_of(controller->states.begin(), controller->states.end(),
                                            [&](const State& s) { return s.name == d->get<std::string>(); });
    if (!ok) {
      error = "default: expected the name of one of the states, found " + d->dump();
      return nullptr;
    }
    controller->defaultState = d->get<std::string>();
  }
  return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::load(std::string_view name) {
  // The name becomes part of a file path, so it is checked before the path is made.
  if (!isContentName(name)) {
    log::error(fmt::format("Animator controller \"{}\": an animator is named by {}", name, kContentNameRule));
    return nullptr;
  }
  std::string path = clips::pathOf(name);
  // The 5 is the length of ".json", which pathOf puts at the end: "Ghost.json" becomes
  // "Ghost.animator.json".
  path.insert(path.size() - 5, ".animator");  // <name>.animator.json
  std::string error;
  const auto text = readWholeFile(path, error);
  if (!text) {
    log::error(fmt::format("Animator controller \"{}\": {}", name, error));
    return nullptr;
  }
  auto controller = parse(*text, std::string(name), error);
  if (!controller) log::error(fmt::format("Animator controller \"{}\" ({}): {}", name, path, error));
  return controller;
}

void Animator::onCreate() { adoptController(); }

void Animator::onEnable() {
  AnimatedComponent::onEnable();
  adoptController();
  // A state entered earlier is kept, so enabling again does not jump back to the default. With no
  // states yet nothing is entered, and the next enable tries again.
  if (!current_.empty() || mixer().states().empty()) return;
  // States added by addState without a controller have no default, so the first one in the mixer
  // is used.
  std::string first = adopted_ && !adopted_->defaultState.empty() ? adopted_->defaultState
                                                                   : mixer().states().front()->name();
  play(first);
}

void Animator::adoptController() {
  // Compared by pointer, so a controller is not adopted twice running. A different one assigned
  // later is taken up at the next enable, and its states are added to the mixer without clearing
  // it first.
  if (!controller || controller == adopted_) return;
  adopted_ = controller;
  for (const auto& s : controller->states) addState(s.name, s.clip, s.speed, s.loop);
}

void Animator::addState(std::string name, std::shared_ptr<AnimationClip> clip, float stateSpeed, bool loop) {
  AnimationState& s = mixer().add(std::move(clip), std::move(name));
  s.speed = stateSpeed;
  // The clip's own wrap mode is overridden. ClampForever keeps a state that does not loop playing
  // on its last pose, where Once would stop and rewind.
  s.wrapMode = loop ? WrapMode::Loop : WrapMode::ClampForever;
}

bool Animator::known(std::string_view state) {
  if (hasState(state)) return true;
  std::string key(state);
  // One warning for each unknown name, so a script that asks every frame does not flood the log.
  if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
    log::warning(fmt::format("Animator on {}: no state named \"{}\"", object().path(), state));
    reported_.push_back(std::move(key));
  }
  return false;
}

void Animator::play(std::string_view state) {
  // Asking for the current state does nothing once it has settled, but during a transition the
  // request still reaches the mixer.
  if (!known(state) || (state == current_ && !isInTransition())) return;
  mixer().play(state);
  current_ = std::string(state);
}

void Animator::crossFade(std::string_view state, float normalizedTransition) {
  if (!known(state) || (state == current_ && !isInTransition())) return;
  const AnimationState* from = mixer().find(current_);
  // A transition of 0.25 from a state 2 seconds long takes 0.5 seconds. The length is read before
  // current_ moves on to the target; with no current state the fade takes no time.
  float seconds = from ? normalizedTransition * from->length() : 0.f;
  mixer().crossFade(state, seconds);
  current_ = std::string(state);
}

float Animator::normalizedTime() const {
  const AnimationState* s = mixer().find(current_);
  return s ? s->normalizedTime() : 0.f;
}

bool Animator::isInTransition() const {
  const AnimationState* s = mixer().find(current_);
  if (!s) return false;
  // Another state still playing on the same layer means a fade is under way; states on other
  // layers do not count. The weight test below also catches a state fading in with nothing beside
  // it.
  for (const auto& other : mixer().states())
    if (other.get() != s && other->playing() && other->layer == s->layer) return true;
  return s->playing() && s->weight() < 1;
}

}  // namespace eng
