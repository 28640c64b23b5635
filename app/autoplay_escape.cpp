// The bot's escape: the asylum's chain of locks and keys played as a person would, with the
// walk keys, the look finger and the hand icon. The route is the level's own: it reads where
// things stand and where one can walk (the navigation mesh), never what a component knows.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>

#include "app/autoplay.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/nav/navigation.h"
#include "engine/physics/colliders.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "enemies/EnemyController.h"
#include "enemies/EspectraAI.h"
#include "enemies/IA_Celder.h"
#include "enemies/IA_DRMorvane.h"
#include "engine/render/components/camera.h"
#include "engine/render/components/skinned_mesh_renderer.h"
#include "engine/ui/components/image.h"
#include "engine/ui/components/rect_transform.h"
#include "player/TouchCameraRotation.h"
#include "world/DoorController.h"
#include "world/Escondite.h"

using namespace eng;

namespace {

// The walkthrough: each step uses the nearest thing of that name not used yet ("?": if there is
// one close by); "tap B" taps the HUD button B; "read T" looks at T a while with the light on it;
// "plate N" turns the clock's hand N; "exit" walks out.
constexpr const char* kEscape[] = {
    // The ward of sector A: the nurse station, then cells 320 and 325.
    "Linterna_I", "tap LightButton", "Mapa", "?Botiquin", "llave_320", "BLQ_Cel_320", "Documentos", "llave_325", "BLQ_Cel_325",
    "llave_Reja_1",
    // The hall: rooms 1 and 2, the office and its clock.
    "BLQ_Rejilla_1", "llave_Room_1", "BLQ_Room_1", "Documentos", "llave_Room_2", "BLQ_Room_2", "llave_Oficina",
    "?Botiquin", "BLQ_Oficina", "Linterna_UV", "tap UVButton", "read TiempoUV", "tap LightButton", "plate 1", "plate 2", "plate 3", "Boton_Rojo", "llave_antigua",
    // Up the hidden stair to the second floor.
    "BLQEscaleras", "llave_Room_2_floor", "BLQ_Room_2_floor", "Documentos", "llave_Room_3",
    // Rooms 3 and 4, the washroom and the unknown cell, then out through sector B.
    "BLQ_Room_3", "Palanca", "llave_Room_4", "BLQ_Room_4", "?Botiquin", "llave_unknow", "BLQ_bano", "Documentos",
    "BLQ_Cel_Unknow", "llave_Reja_2", "BLQ_Rejilla_2", "exit"};

// The planks nailed across the level's doorways, which the mesh's ways do not know.
constexpr const char* kPlanks[] = {"BLQ_Cel_320", "BLQ_Cel_325", "BLQ_Cel_Unknow", "BLQ_Oficina", "BLQ_Rejilla_1",
                                   "BLQ_Rejilla_2", "BLQ_Room_1", "BLQ_Room_2", "BLQ_Room_3", "BLQ_Room_4",
                                   "BLQ_Room_2_floor", "BLQEscaleras", "BLQ_bano"};

// Whether the way runs past one of them still in place.
bool plankOnWay(World& world, const NavPath& path) {
  for (const char* b : kPlanks) {
    SceneObject* o = world.find(b);
    if (!o) continue;
    const Vec3 at = o->transform().position();
    // Standing beside one is not going through it.
    if (path.corners.empty() || glm::length(Vec2(path.corners[0].x - at.x, path.corners[0].z - at.z)) < 1.6f) continue;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
      const Vec3 a = path.corners[i - 1], seg = path.corners[i] - a;
      const float len2 = glm::dot(Vec2(seg.x, seg.z), Vec2(seg.x, seg.z));
      const float t = len2 > 0 ? std::clamp(glm::dot(Vec2(at.x - a.x, at.z - a.z), Vec2(seg.x, seg.z)) / len2, 0.f, 1.f) : 0;
      // A gate's bars span the whole corridor; a door's plank its doorway.
      const float reach = std::string_view(b).find("Rejilla") != std::string_view::npos ? 2.2f : 1.2f;
      if (glm::length(Vec2(a.x + seg.x * t - at.x, a.z + seg.z * t - at.z)) < reach && std::abs(a.y - at.y) < 1.5f) return true;
    }
  }
  return false;
}

constexpr float kEyeReach = 2.2f;  // well inside the crosshair's 3 units, from where the bot stands

float flat(const Vec3& v) { return glm::length(Vec2(v.x, v.z)); }
// How far a walk has still to go: along the ground, or all of it while the goal is on
// another storey (right below a thing upstairs is not at it).
float walkLeft(const Vec3& v) { return std::abs(v.y) < 2.2f ? flat(v) : glm::length(v); }

// Where the crosshair should rest on a thing: the middle of its collider, else its position.
Vec3 aimPoint(SceneObject& o) {
  if (auto* box = o.getComponent<BoxCollider>()) return o.transform().transformPoint(box->center);
  if (auto* sphere = o.getComponent<SphereCollider>()) return o.transform().transformPoint(sphere->center);
  return o.transform().position();
}

bool shown(World& world, const char* name) {
  SceneObject* o = world.find(name);
  return o && o->activeInHierarchy();
}

void collect(Transform& t, const std::string& name, std::vector<SceneObject*>& out) {
  if (t.object().name() == name && t.object().activeInHierarchy()) out.push_back(&t.object());
  for (Transform* c : t.children()) collect(*c, name, out);
}

// Every active object of that name, wherever it hangs.
std::vector<SceneObject*> allNamed(World& world, const std::string& name) {
  std::vector<SceneObject*> out;
  for (SceneObject* root : world.roots()) collect(root->transform(), name, out);
  return out;
}

// Whether a player standing at `at` would notice the hunter: heard close by (his breathing,
// his steps, his growl carry a few metres through anything), or seen down a clear way.
bool inSight(World& world, const Vec3& at, const SceneObject& hunter);
bool noticed(World& world, const Vec3& at, const Component& hunter) {
  const Vec3 d = hunter.transform().position() - at;
  if (std::abs(d.y) > 2) return false;
  if (flat(d) <= 9) return true;
  return flat(d) <= 16 && inSight(world, at, hunter.object());
}

// A clear line between the two: he could see the player there, and the player him.
bool inSight(World& world, const Vec3& at, const SceneObject& hunter) {
  const Vec3 eye = at + Vec3(0, 1.6f, 0), chest = hunter.transform().position() + Vec3(0, 1.2f, 0);
  const float distance = glm::length(chest - eye);
  if (distance < 1) return true;
  const auto hit = Physics::raycast(world, eye + (chest - eye) / distance * 0.5f, (chest - eye) / distance, distance - 0.5f,
                                    Physics::defaultRaycastLayers(), TriggerHits::Ignore);
  return !hit || hit->collider->transform().isChildOf(hunter.transform()) || &hit->collider->object() == &hunter;
}

// The nearest enemy who hunts the player, awake and near enough to worry about, on his storey,
// of those a player would notice from there.
SceneObject* hunterNear(World& world, const Vec3& at, float within) {
  SceneObject* nearest = nullptr;
  float best = within;
  auto consider = [&](Component& c) {
    if (!c.isActiveAndEnabled()) return;
    const Vec3 d = c.transform().position() - at;
    if (std::abs(d.y) > 2 || flat(d) > best || !noticed(world, at, c)) return;
    // Behind a locked or shut door he cannot come through, he is only a voice.
    NavPath way;
    if (flat(d) > 3 && (world.service<Navigation>().calculatePath(c.transform().position(), at, way) != NavPathStatus::Complete ||
                        plankOnWay(world, way)))
      return;
    best = flat(d);
    nearest = &c.object();
  };
  for (IA_DRMorvane* c : world.findComponents<IA_DRMorvane>()) consider(*c);
  for (IA_Celder* c : world.findComponents<IA_Celder>())
    if (!c->sleeping()) consider(*c);  // asleep on his feet he is no threat, and he snores
  for (EspectraAI* c : world.findComponents<EspectraAI>())
    if (c->awake()) consider(*c);
  return nearest;
}

// The hiding places a player has seen on his way: their fronts, where the hand takes him in.
std::vector<SceneObject*> hidingPlaces(World& world) {
  std::vector<SceneObject*> out;
  for (Escondite* e : world.findComponents<Escondite>())
    if (e->isActiveAndEnabled()) out.push_back(&e->object());
  return out;
}

constexpr float kThreat = 7;  // metres: closer than this, the bot stops what it does and runs
constexpr float kSeenComing = 12;  // metres: a hunter in plain sight this near is run from too

// The walkable point nearest to a thing on its own storey: a thing on a bed upstairs must not
// be looked for on the floor below.
std::optional<Vec3> groundBy(World& world, const Vec3& thing) {
  auto& nav = world.service<Navigation>();
  for (float r : {0.8f, 1.5f, 2.5f})
    if (auto p = nav.samplePosition(thing, r); p && std::abs(p->y - thing.y) < 1.8f) return p;
  return std::nullopt;
}

}  // namespace

bool Autoplay::handShown() {
  SceneObject* hand = world().find("Hand");
  auto* image = hand ? hand->getComponent<Image>() : nullptr;
  return image && hand->activeInHierarchy() && image->color.a > 0.1f;
}

bool Autoplay::threatened() {
  SceneObject* player = world().findWithTag("Player");
  if (!player || fleeing_ || hiding_) return false;
  const Vec3 me = player->transform().position();
  if (hunterNear(world(), me, kThreat)) return true;
  // Seen coming down a clear way, farther off: time to go while there is time.
  SceneObject* far = hunterNear(world(), me, kSeenComing);
  return far && inSight(world(), me, *far);
}

Routine Autoplay::waitOut(Vec3 near) {
  // Heard behind a door or a wall: a player keeps it shut and waits for him to go.
  if (!hunterNear(world(), near, 2 * kThreat)) co_return;
  say("waiting for {} to go\n", hunterNear(world(), near, 2 * kThreat)->name());
  // Unless he comes round to this side: then there is no waiting, only running.
  co_await waitFor("the hunter to go", 60, [&] { return !hunterNear(world(), near, 2 * kThreat) || threatened(); });
  if (!finished_ && !threatened()) say("he is gone\n");
}

Routine Autoplay::hide(Ref<SceneObject> from) {
  SceneObject* player = world().findWithTag("Player");
  if (!player || !from) co_return;
  const Ref<SceneObject> body(player);
  auto& nav = world().service<Navigation>();
  const Vec3 me = body->transform().position(), him = from->transform().position();
  // The nearest hiding place on the way away from him, nearer to me than to him.
  SceneObject* best = nullptr;
  Vec3 stand(0);
  float bestWay = kHideWithin;
  for (SceneObject* front : hidingPlaces(world())) {
    const Vec3 at = front->transform().position();
    if (std::abs(at.y - me.y) > 2.5f) continue;
    const auto ground = groundBy(world(), at);
    if (!ground) continue;
    NavPath mine;
    if (nav.calculatePath(me, *ground, mine) != NavPathStatus::Complete) continue;
    if (mine.length() >= bestWay || glm::distance(*ground, him) < mine.length() + 1.5f) continue;
    if (mine.corners.size() > 1 && flat(mine.corners[1] - me) > 0.3f &&
        glm::dot(glm::normalize(mine.corners[1] - me), glm::normalize(him - me)) > 0.6f)
      continue;
    best = front, bestWay = mine.length(), stand = *ground;
  }
  if (!best) co_return;
  // Going in before his eyes is no hiding at all.
  if (inSight(world(), me, *from) && glm::distance(me, him) < 16) co_return;
  const Ref<SceneObject> place(best);
  say("hiding from {} in {}\n", from->name(), best->transform().parent() ? best->transform().parent()->object().name() : best->name());
  running_ = true;
  co_await walkTo(stand, 0.5f, 1.4f);
  running_ = false;
  if (!place || !body || finished_) co_return;
  const Vec3 outside = body->transform().position();
  if (from && inSight(world(), outside, *from) &&
      glm::distance(outside, from->transform().position()) < 16) {
    say("he would see me go in\n");
    co_return;
  }
  hiding_ = true;  // from a specter too: its pull spares a player it did not see go in
  co_await actOn(place, place->transform().position());
  hiding_ = false;
  if (!body || finished_) co_return;
  // In: the view has jumped behind the slats (or under the bed).
  if (glm::distance(body->transform().position(), outside) < 0.3f) {
    say("could not get into the hiding place\n");
    co_return;
  }
  const double in = world().time().time();
  // Listens: out once nothing has been heard or seen near for a while.
  double quietSince = world().time().time();
  while (body && !finished_ && world().time().time() - in < 45) {
    co_await Seconds(0.25);
    if (!body) co_return;
    if (hunterNear(world(), body->transform().position(), 11)) quietSince = world().time().time();
    if (world().time().time() - quietSince > 5 && world().time().time() - in > 4) break;
  }
  if (!body || finished_) co_return;
  // Out through the front: the eyes on it, the hand, and again if the view had slipped.
  hiding_ = true;
  for (int tries = 0; tries < 4 && body && place && !finished_; ++tries) {
    co_await aimAt([p = place->transform().position()] { return p; });
    const double since = world().time().realTime();
    while (!handShown() && world().time().realTime() - since < 1) co_await NextFrame();
    if (!handShown()) continue;
    co_await tap("Hand", 3);
    co_await RealSeconds(0.3);
    if (body && glm::distance(body->transform().position(), outside) < 1.5f) break;
  }
  hiding_ = false;
  say("out of the hiding place after {:.0f} s\n", world().time().time() - in);
}

Routine Autoplay::shutDoorBehind(Ref<SceneObject> from) {
  SceneObject* player = world().findWithTag("Player");
  if (!player || !from) co_return;
  const Vec3 me = player->transform().position(), him = from->transform().position();
  for (DoorController* door : world().findComponents<DoorController>()) {
    const Transform& frame = door->transform().parent() ? *door->transform().parent() : door->transform();
    const Vec3 at = frame.position();
    if (!door->isOpen || flat(at - me) > 3 || std::abs(at.y - me.y) > 1.5f) continue;
    // The doorway between us: he on one side, I on the other.
    const Vec3 n = frame.forward();
    if (glm::dot(n, me - at) * glm::dot(n, him - at) >= 0) continue;
    const bool planked = std::any_of(blockersLeft_.begin(), blockersLeft_.end(), [&](const std::string& b) {
      SceneObject* o = world().find(b);
      return o && glm::length(o->transform().position() - at) < 1.f;
    });
    if (planked) continue;
    const Ref<DoorController> target(door);
    const Ref<SceneObject> leaf(&door->object());
    const Vec3 middle = door->transform().transformPoint({0.5f, 1.1f, 0});
    // A door swung wide is hard to catch in the crosshair; one try, and on if it fails.
    co_await aimAt([=] { return middle; });
    if (!target || !handShown()) co_return;
    co_await tap("Hand", 1);
    const double tapped = world().time().realTime();
    while (target && target->isOpen && world().time().realTime() - tapped < 2) co_await NextFrame();
    if (target && !target->isOpen) say("door shut behind me at ({:.1f}, {:.1f}, {:.1f})\n", at.x, at.y, at.z);
    co_return;
  }
}

Routine Autoplay::flee() {
  SceneObject* player = world().findWithTag("Player");
  if (!player) co_return;
  const Ref<SceneObject> body(player);
  auto& nav = world().service<Navigation>();
  fleeing_ = true;
  const double until = world().time().realTime() + 60;
  SceneObject* first = hunterNear(world(), body->transform().position(), 2 * kThreat);
  const std::string chaser = first ? first->name() : "";
  if (first) say("chase begun: {}\n", chaser);
  while (body && !finished_ && world().time().realTime() < until) {
    SceneObject* hunter = hunterNear(world(), body->transform().position(), 2 * kThreat);
    if (!hunter) break;
    const Ref<SceneObject> enemy(hunter);
    // Out of his sight, a hiding place near: in, and listen.
    if (!inSight(world(), body->transform().position(), *hunter)) {
      const Vec3 before = body->transform().position();
      co_await hide(enemy);
      if (!body || finished_) break;
      if (glm::distance(before, body->transform().position()) > 0.5f) continue;
    }
    say("running from {}\n", hunter->name());
    running_ = true;
    // The refuge that puts the most way between him and the bot: every doorway and open door
    // of the level is a candidate, the near ones first of all.
    const Vec3 me = body->transform().position(), him = enemy->transform().position();
    Vec3 refuge = me;
    float bestGain = -1e9f;
    // Open doorways, and the open floor round about, as far as one runs in a few seconds.
    std::vector<Vec3> candidates;
    for (DoorController* door : world().findComponents<DoorController>()) {
      const Vec3 at = (door->transform().parent() ? *door->transform().parent() : door->transform()).position();
      if (std::abs(at.y - me.y) <= 2 && door->isOpen) candidates.push_back(at);
    }
    for (float r : {6.f, 10.f, 15.f})
      for (int k = 0; k < 12; ++k) {
        const float a = k * 30.f * kDegToRad;
        if (auto p = nav.samplePosition(me + Vec3(std::sin(a), 0, std::cos(a)) * r, 1.5f); p && std::abs(p->y - me.y) < 1.5f)
          candidates.push_back(*p);
      }
    // Never past the patient who swings from his corner.
    std::vector<Vec3> corners;
    for (EnemyController* c : world().findComponents<EnemyController>())
      if (c->isActiveAndEnabled()) corners.push_back(c->transform().position());
    // Every hunter noticed from here counts, not only the nearest.
    std::vector<Vec3> hunters;
    for (float r : {2 * kThreat}) {
      for (IA_DRMorvane* c : world().findComponents<IA_DRMorvane>())
        if (c->isActiveAndEnabled() && flat(c->transform().position() - me) < r && noticed(world(), me, *c)) hunters.push_back(c->transform().position());
      for (IA_Celder* c : world().findComponents<IA_Celder>())
        if (c->isActiveAndEnabled() && flat(c->transform().position() - me) < r && noticed(world(), me, *c)) hunters.push_back(c->transform().position());
      for (EspectraAI* c : world().findComponents<EspectraAI>())
        if (c->isActiveAndEnabled() && flat(c->transform().position() - me) < r && noticed(world(), me, *c)) hunters.push_back(c->transform().position());
    }
    if (hunters.empty()) hunters.push_back(him);
    for (const Vec3& at : candidates) {
      if (std::any_of(corners.begin(), corners.end(), [&](const Vec3& c) { return flat(c - at) < 3.5f; })) continue;
      NavPath mine, his;
      if (nav.calculatePath(me, at, mine) != NavPathStatus::Complete || plankOnWay(world(), mine)) continue;
      float hisWay = 1e3f;
      bool towards = false;
      for (const Vec3& h : hunters) {
        if (nav.calculatePath(h, at, his) == NavPathStatus::Complete && !plankOnWay(world(), his)) hisWay = std::min(hisWay, his.length());
        // Away from him, and not through him: the way there must not start toward him.
        if (mine.corners.size() > 1 && glm::dot(glm::normalize(mine.corners[1] - me), glm::normalize(h - me)) > 0.5f) towards = true;
      }
      if (towards) continue;
      const float gain = hisWay - mine.length();
      if (mine.length() > 4 && gain > bestGain) bestGain = gain, refuge = at;
    }
    if (refuge == me) {
      // Hemmed in: anywhere farthest from the nearest of them.
      float farthest = 0;
      for (const Vec3& at : candidates) {
        NavPath mine;
        if (nav.calculatePath(me, at, mine) != NavPathStatus::Complete || plankOnWay(world(), mine)) continue;
        float nearest = 1e9f;
        for (const Vec3& h : hunters) nearest = std::min(nearest, flat(h - at));
        if (nearest > farthest) farthest = nearest, refuge = at;
      }
    }
    if (refuge == me) {
      co_await Seconds(0.3);
      continue;
    }
    say("running to ({:.1f}, {:.1f}), {} at ({:.1f}, {:.1f}), me at ({:.1f}, {:.1f})\n", refuge.x, refuge.z, enemy->name(), him.x, him.z, me.x, me.z);
    NavPath path;
    nav.calculatePath(me, refuge, path);
    for (std::size_t i = 1; i < path.corners.size() && body && enemy && enemy->activeInHierarchy(); ++i) {
      co_await walkStraight(path.corners[i], 0.4f);
      co_await shutDoorBehind(enemy);  // through a doorway: the door shut in his face
    }
    co_await NextFrame();  // never round again within one frame
    running_ = false;
    if (!enemy || !enemy->activeInHierarchy()) break;
  }
  running_ = false;
  fleeing_ = false;
  if (body && !chaser.empty()) say("chase lost: {}\n", chaser);
  if (body) say("safe again\n");
}

Routine Autoplay::playEscape() {
  const bool nightmare = escape == "nightmare";
  const std::string level = nightmare ? "Level_1_Pesadilla" : "Level_1";
  co_await passBrightnessScreen();
  co_await tap("PlayButton");
  co_await tap(nightmare ? "NightmareLevelButton" : "NormalLevelButton");
  co_await tap("ContinueButton");
  if (finished_) co_return;
  co_await waitFor("the level to load", 30, [&] { return world().sceneName() == level; });
  co_await waitFor("control to be handed to the player", 60, [this] { return controlHandedOver_; });
  for (const char* b : kPlanks)
    if (world().find(b)) blockersLeft_.push_back(b);
  startRoutine(stayAlive(), "Autoplay.stayAlive");
  for (const char* step : kEscape) {
    if (finished_) co_return;
    if (health_ < kLowHealth && !noKit_) co_await heal();
    if (finished_) co_return;
    const std::string s = step;
    if (s.rfind("plate ", 0) == 0) {
      co_await turnClockHand(s.back() - '0');
    } else if (s.rfind("tap ", 0) == 0) {
      co_await tap(s.substr(4), 3);
    } else if (s.rfind("read ", 0) == 0) {
      co_await read(s.substr(5));
    } else if (s == "exit") {
      SceneObject* exit = world().find("Exit");
      if (!exit) {
        fail("the level has no exit");
        co_return;
      }
      co_await walkTo(exit->transform().position(), 0.3f, 0.3f);
      co_await waitFor("the closing scene", 10, [this] { return world().sceneName() == "End"; });
    } else if (s[0] == '?') {
      co_await use(s.substr(1), true);
    } else {
      co_await use(s);
    }
  }
  if (finished_) co_return;
  // The closing scene darkens, says its last words and offers the way home.
  co_await tap("MenuButton", 30);
  co_await waitFor("the title menu", 10, [this] { return world().sceneName() == "Intro"; });
  if (finished_) co_return;
  say("{}\n", danger_.summary());
  say("escaped: {} documents, enemies met: {}\n", documents_, enemiesMet_.empty() ? "none" : fmt::format("{}", fmt::join(enemiesMet_, ", ")));
  finished_ = true;
  say("autoplay done: escaped the asylum\n");
}

Routine Autoplay::aimAt(std::function<Vec3()> point) {
  SceneObject* player = world().findWithTag("Player");
  auto* look = world().findComponent<TouchCameraRotation>();
  Camera* eye = Camera::main(world());
  if (!player || !look || !eye) co_return;
  const Ref<SceneObject> body(player);
  const Ref<TouchCameraRotation> view(look);
  auto& input = world().service<Input>();
  auto next = [this] { return ScriptedInput::When::frame(static_cast<int>(world().frame()) + 1); };
  auto yawLeft = [&] {
    const Vec3 d = point() - body->transform().position();
    return deltaAngle(body->transform().eulerAngles().y, std::atan2(d.x, d.z) * kRadToDeg);
  };
  auto pitchLeft = [&] {
    const Vec3 from = Camera::main(world())->transform().position();
    const Vec3 d = point() - from;
    const float wanted = std::clamp(-std::atan2(d.y, flat(d)) * kRadToDeg, view->minVerticalAngle + 1, view->maxVerticalAngle - 1);
    return wanted - view->verticalAngle();
  };
  const Vec2 screen = input.screenSize();
  const Vec2 home(screen.x * 0.75f, screen.y * 0.5f);
  Vec2 finger = home;
  input.script().touchDown(next(), finger, 1);
  co_await NextFrame();
  co_await NextFrame();
  for (int frames = 0; frames < 900 && body && view; ++frames) {
    if (threatened()) break;  // no time to aim now
    const float yaw = yawLeft(), pitch = pitchLeft();
    if (std::abs(yaw) < 1.f && std::abs(pitch) < 1.5f) break;
    const float dt = world().time().delta();
    // A player who set inverted look drags the other way to look up.
    const float up = view->invertLook ? pitch : -pitch;
    const Vec2 step(dragFor(yaw, view->horizontalSensitivity, dt), dragFor(up, view->verticalSensitivity, dt));
    const auto to = fingerMove(finger, step * 0.7f, Vec2(screen.x * 0.55f, screen.y * 0.08f), Vec2(screen.x * kLookRight, screen.y * 0.92f));
    if (!to) {
      co_await regrip(finger, home);
      finger = home;
      continue;
    }
    finger = *to;
    input.script().touchMove(next(), finger, 1);
    co_await NextFrame();
  }
  input.script().touchUp(next(), finger, 1);
  co_await NextFrame();
}

Routine Autoplay::walkStraight(Vec3 point, float within, Vec3 goal, float near) {
  SceneObject* player = world().findWithTag("Player");
  auto* look = world().findComponent<TouchCameraRotation>();
  if (!player || !look) co_return;
  const Ref<SceneObject> body(player);
  const Ref<TouchCameraRotation> view(look);
  auto& input = world().service<Input>();
  auto next = [this] { return ScriptedInput::When::frame(static_cast<int>(world().frame()) + 1); };
  auto left = [&] { return flat(point - body->transform().position()); };
  Vec3 was = body->transform().position();
  auto arrived = [&] {
    const Vec3 now = body->transform().position();
    return walkedWithin(was, now, point, within) || (near > 0 && walkedWithin(was, now, goal, near));
  };
  auto yawLeft = [&] {
    const Vec3 d = point - body->transform().position();
    return deltaAngle(body->transform().eulerAngles().y, std::atan2(d.x, d.z) * kRadToDeg);
  };
  if (arrived()) co_return;
  // Face it first, then walk with the finger down, steering as the way bends; on the run,
  // only a sharp turn is made standing.
  if (!fleeing_ || std::abs(yawLeft()) > 75) co_await turnToward([=] { return point; });
  const Vec2 screen = input.screenSize();
  Vec2 finger(screen.x * 0.75f, screen.y * 0.5f);
  input.script().touchDown(next(), finger, 2);
  input.script().keyDown(next(), boundKey(KeyBindings::Forward));
  const bool ran = running_;
  if (ran) input.script().keyDown(next(), Key::LeftShift);
  keyW_ = true;
  double lastProgress = world().time().realTime();
  float best = left();
  while (body && view && !arrived() && !finished_) {
    was = body->transform().position();
    co_await NextFrame();
    if (!body || !view) break;
    if (left() < best - 0.05f) best = left(), lastProgress = world().time().realTime();
    if (world().time().realTime() - lastProgress > 0.8) break;  // against something: the caller decides
    if (threatened()) break;
    // On the run, one who turns up close ahead changes the way.
    if (fleeing_ && hunterNear(world(), body->transform().position(), 3.5f)) {
      const Vec3 at = hunterNear(world(), body->transform().position(), 3.5f)->transform().position();
      const Vec3 ahead = point - body->transform().position();
      if (glm::dot(Vec2(ahead.x, ahead.z), Vec2(at.x - body->transform().position().x, at.z - body->transform().position().z)) > 0) break;
    }
    // Past it (it fell behind): as near as it gets.
    if (std::abs(yawLeft()) > 100 && left() < 0.8f) break;
    const auto to = fingerMove(finger, Vec2(dragFor(yawLeft(), view->horizontalSensitivity, world().time().delta()) * 0.5f, 0),
                               Vec2(screen.x * 0.55f, finger.y), Vec2(screen.x * kLookRight, finger.y));
    if (!to) {
      input.script().touchUp(next(), finger, 2);
      co_await NextFrame();
      finger.x = screen.x * 0.75f;
      input.script().touchDown(next(), finger, 2);
      co_await NextFrame();
      continue;
    }
    finger = *to;
    input.script().touchMove(next(), finger, 2);
  }
  input.script().keyUp(next(), boundKey(KeyBindings::Forward));
  if (ran) input.script().keyUp(next(), Key::LeftShift);
  input.script().touchUp(next(), finger, 2);
  keyW_ = false;
  co_await NextFrame();
}

Routine Autoplay::walkTo(Vec3 goal, float within, float enough) {
  SceneObject* player = world().findWithTag("Player");
  if (!player) co_return;
  const Ref<SceneObject> body(player);
  auto& nav = world().service<Navigation>();
  // Each round waits a frame at least; runs from hunters do not count as attempts, but the
  // rounds are bounded all the same.
  for (int attempt = 0, round = 0; attempt < 6 && round < 200 && body && !finished_; ++attempt, ++round) {
    co_await NextFrame();
    if (!body || finished_) co_return;
    if (threatened()) {
      co_await flee();
      --attempt;
      continue;
    }
    const Vec3 from = body->transform().position();
    if (walkLeft(goal - from) <= within) co_return;
    NavPath path;
    const auto end = groundBy(world(), goal);
    if (!end || nav.calculatePath(from, *end, path) == NavPathStatus::Invalid || path.corners.empty()) {
      fail(fmt::format("no way on the navigation mesh to ({:.1f}, {:.1f}, {:.1f})", goal.x, goal.y, goal.z));
      co_return;
    }
    // A shut door closes the mesh's way through its doorway: the path ends before it. Walk up
    // to it, open it, and plan again from there.
    const bool throughShutDoor =
        !detouring_ && path.status != NavPathStatus::Complete && glm::length(path.corners.back() - *end) > within;
    bool threatened = false;
    for (std::size_t i = 1; i < path.corners.size() && body && !finished_; ++i) {
      if ((threatened = this->threatened())) break;
      co_await openDoorsBetween(body->transform().position(), path.corners[i]);
      const bool last = i + 1 == path.corners.size();
      co_await walkStraight(path.corners[i], last ? 0.25f : 0.35f, goal, within);
      if (!body || walkLeft(goal - body->transform().position()) <= within) co_return;  // (gone: the level ended)
    }
    if (threatened) {
      --attempt;
      co_await NextFrame();
      continue;
    }
    if (throughShutDoor && body) {
      // The shut door in the way: of those not planked, the one nearest to where it goes.
      Vec3 door = goal;
      float nearest = 1e9f;
      DoorController* doorway = nullptr;
      for (DoorController* d : world().findComponents<DoorController>()) {
        const Vec3 at = (d->transform().parent() ? *d->transform().parent() : d->transform()).position();
        const bool planked = std::any_of(blockersLeft_.begin(), blockersLeft_.end(), [&](const std::string& b) {
          SceneObject* o = world().find(b);
          return o && glm::length(o->transform().position() - at) < 1.f;
        });
        if (d->isOpen || planked || std::abs(at.y - goal.y) > 1.5f) continue;
        if (glm::length(at - goal) < nearest) nearest = glm::length(at - goal), door = at, doorway = d;
      }
      if (!doorway) {
        // A door just opened takes a moment to open the way as well.
        co_await Seconds(0.5);
        continue;
      }
      // Round to its near side first, by the mesh's way.
      const Transform& frame = doorway->transform().parent() ? *doorway->transform().parent() : doorway->transform();
      Vec3 side = door + frame.forward() * 1.2f;
      NavPath there;
      if (nav.calculatePath(body->transform().position(), side, there) != NavPathStatus::Complete) side = door - frame.forward() * 1.2f;
      detouring_ = true;  // the way round to a door is walked as it comes, without a door of its own
      co_await walkTo(side, 0.35f, 0.8f);
      detouring_ = false;
      if (!body || finished_) co_return;
      co_await openDoorsBetween(body->transform().position(), door, 0.7f);
      continue;
    }
    if (body && walkLeft(goal - body->transform().position()) <= enough) co_return;
    // Stopped short against something: a step back and aside, and a new path from there.
    say("walk: stopped {:.1f} m short, trying again\n", walkLeft(goal - body->transform().position()));
    auto& input = world().service<Input>();
    auto next = [this] { return ScriptedInput::When::frame(static_cast<int>(world().frame()) + 1); };
    const Key aside = attempt % 2 ? boundKey(KeyBindings::Left) : boundKey(KeyBindings::Right);
    input.script().keyDown(next(), boundKey(KeyBindings::Back));
    co_await Seconds(0.3);
    input.script().keyUp(next(), boundKey(KeyBindings::Back));
    input.script().keyDown(next(), aside);
    co_await Seconds(0.35);
    input.script().keyUp(next(), aside);
    co_await NextFrame();
  }
  if (body && walkLeft(goal - body->transform().position()) > enough)
    fail(fmt::format("could not reach ({:.1f}, {:.1f}, {:.1f})", goal.x, goal.y, goal.z));
}

Routine Autoplay::openDoorsBetween(Vec3 from, Vec3 to, float near) {
  for (DoorController* door : world().findComponents<DoorController>()) {
    if (finished_) co_return;
    const Transform& frame = door->transform().parent() ? *door->transform().parent() : door->transform();
    const Vec3 at = frame.position();
    const Vec3 seg = to - from;
    const float len2 = glm::dot(Vec2(seg.x, seg.z), Vec2(seg.x, seg.z));
    const float t = len2 > 0 ? std::clamp(glm::dot(Vec2(at.x - from.x, at.z - from.z), Vec2(seg.x, seg.z)) / len2, 0.f, 1.f) : 0;
    const Vec3 nearest = from + seg * t;
    if (door->isOpen || flat(nearest - at) > near || std::abs(nearest.y - at.y) > 1.5f) continue;
    // A door still planked shut is opened after its key: the plank is what the hand meets.
    const bool planked = std::any_of(blockersLeft_.begin(), blockersLeft_.end(), [&](const std::string& b) {
      SceneObject* o = world().find(b);
      return o && glm::length(o->transform().position() - at) < 1.f;
    });
    if (planked) continue;
    // Up to the closed door, on this side of it, and open it with the hand.
    const Ref<DoorController> target(door);
    Vec3 through = frame.forward();
    if (glm::dot(through, at - from) < 0) through = -through;
    co_await walkStraight(at - through * 1.3f, 0.3f);
    if (!target) co_return;
    co_await waitOut(at);
    if (!target || finished_) co_return;
    const Vec3 middle = target->transform().transformPoint({0.5f, 1.1f, 0});
    const Ref<SceneObject> leaf(&target->object());  // named: no temporaries in a co_await's arguments
    co_await actOn(leaf, middle);
    if (threatened()) co_return;  // the walk runs first, and comes back to the door
    const std::string what = fmt::format("the door at ({:.1f}, {:.1f}, {:.1f}) to open", at.x, at.y, at.z);
    co_await waitFor(what, 4, [&] { return !target || target->isOpen; });
    co_await Seconds(1.3);
    if (target) say("door opened at ({:.1f}, {:.1f}, {:.1f})\n", at.x, at.y, at.z);
  }
}

Routine Autoplay::stepBackToSee(Vec3 point) {
  auto* look = world().findComponent<TouchCameraRotation>();
  if (!look) co_return;
  const Ref<TouchCameraRotation> view(look);
  auto& input = world().service<Input>();
  auto next = [this] { return ScriptedInput::When::frame(static_cast<int>(world().frame()) + 1); };
  auto tooSteep = [&] {
    Camera* eye = Camera::main(world());
    if (!eye || !view) return false;
    const Vec3 d = point - eye->transform().position();
    return -std::atan2(d.y, flat(d)) * kRadToDeg > view->maxVerticalAngle - 1;
  };
  for (int steps = 0; steps < 40 && !finished_ && tooSteep(); ++steps) {
    input.script().keyDown(next(), boundKey(KeyBindings::Back));
    co_await NextFrame();
    input.script().keyUp(next(), boundKey(KeyBindings::Back));
    co_await NextFrame();
  }
}

Routine Autoplay::actOn(Ref<SceneObject> thing, Vec3 point) {
  if (!thing || finished_) co_return;
  // A specter near enough to pull the eyes spoils any aim: a player holds still behind the
  // walls between them until it is gone.
  auto specterNear = [this] {
    SceneObject* player = world().findWithTag("Player");
    for (EspectraAI* s : world().findComponents<EspectraAI>())
      if (player && s->isActiveAndEnabled() && glm::distance(s->transform().position(), player->transform().position()) < s->attractionDistance)
        return true;
    return false;
  };
  if (!hiding_ && specterNear()) {
    // A few breaths, still; then the hand goes out all the same.
    say("holding still till the specter is gone\n");
    const double since = world().time().realTime();
    while (!finished_ && specterNear() && world().time().realTime() - since < 6) co_await NextFrame();
    if (finished_ || !thing) co_return;
  }
  co_await stepBackToSee(point);
  co_await aimAt([=] { return point; });
  if (threatened()) co_return;  // the caller runs first
  // The hand icon shows when the crosshair rests on something usable.
  auto handUp = [this] { return handShown(); };
  // (Named first: a temporary in a co_await's arguments is not safe with every compiler.)
  const std::string what = "the hand icon over " + (thing ? thing->name() : std::string("it"));
  co_await waitFor(what, 3, handUp);
  if (finished_) co_return;
  co_await tap("Hand", 3);
  co_await RealSeconds(0.3);
  // A pick-up shows the thing close up until its exit button is tapped.
  if (shown(world(), "CloseUpExit")) {
    co_await RealSeconds(0.8);
    co_await tap("CloseUpExit", 3);
    co_await RealSeconds(0.3);
  }
}

Routine Autoplay::use(std::string name, bool optional) {
  SceneObject* player = world().findWithTag("Player");
  if (!player || finished_) co_return;
  // The nearest of that name not used yet.
  SceneObject* best = nullptr;
  float bestDistance = 1e9f;
  for (SceneObject* o : allNamed(world(), name)) {
    if (!o->activeInHierarchy() || std::find(used_.begin(), used_.end(), o) != used_.end()) continue;
    NavPath path;
    const auto end = groundBy(world(), o->transform().position());
    float d = glm::length(o->transform().position() - player->transform().position());
    const NavPathStatus status =
        end ? world().service<Navigation>().calculatePath(player->transform().position(), *end, path) : NavPathStatus::Invalid;
    if (status != NavPathStatus::Invalid) d = path.length();
    // Something only picked up on the way must be in reach now, not behind a locked door.
    if (optional && status != NavPathStatus::Complete) continue;
    if (d < bestDistance) bestDistance = d, best = o;
  }
  constexpr float kCloseBy = 15;  // metres of walk, for a thing that is only picked up on the way
  if (optional && (!best || bestDistance > kCloseBy)) {
    say("no {} close by: going on\n", name);
    co_return;
  }
  if (!best) {
    fail("nothing named " + name + " is left to use");
    co_return;
  }
  used_.push_back(best);
  const Ref<SceneObject> thing(best);
  const Vec3 point = aimPoint(*best);
  co_await walkTo(point, 1.2f, kEyeReach);
  if (!thing || finished_) co_return;
  if (threatened()) {
    co_await flee();
    co_await walkTo(point, 1.2f, kEyeReach);
    if (!thing || finished_) co_return;
  }
  const std::string tag = best->tag();
  co_await actOn(thing, point);
  // Something that goes once used (a pick-up, an unlocked plank) and is still there: the view
  // slipped off it (a specter's pull does that); a player tries again.
  const bool goesWhenUsed = tag == "Item" || tag == "Mapa" || tag == "DoorBlocked" || tag == "Interactable";
  for (int again = 0; again < 4 && goesWhenUsed && thing && thing->activeInHierarchy() && !finished_; ++again) {
    if (threatened()) {
      co_await flee();
      co_await walkTo(point, 1.2f, kEyeReach);
      if (!thing || finished_) co_return;
    }
    say("{} is still there: again\n", name);
    co_await actOn(thing, point);
  }
  if (finished_) co_return;
  co_await RealSeconds(0.4);
  if (tag == "Item" || tag == "Mapa") {
    if (name == "Documentos") say("document {} of 4 found\n", ++documents_);
    else say("picked up: {}\n", name);
    if (name == "Botiquin") noKit_ = false;
  } else if (tag == "Boton_Rojo") {
    say("clock: the red button pressed\n");
  }
  if (name == "BLQEscaleras") co_await Seconds(2.8);  // the desk slides out of the way
}

Routine Autoplay::heal() {
  // The heart monitor says how bad it is; the inventory shows a kit by its icon.
  co_await tap("InventoryButton", 3);
  co_await waitFor("the inventory", 3, [this] { return shown(world(), "Grid"); });
  if (finished_) co_return;
  std::string kit;
  for (int i = 0; i < 20 && kit.empty(); ++i) {
    const std::string slot = fmt::format("Slot{}", i);
    SceneObject* o = world().find(slot);
    auto* icon = o ? o->getComponent<Image>() : nullptr;
    if (icon && icon->sprite && icon->sprite->name == "icon_kit") kit = slot;
  }
  if (kit.empty()) {
    // A player who has looked once knows: not again until another kit is picked up.
    noKit_ = true;
    say("health {}: no first-aid kit to use\n", health_);
  } else {
    co_await tap(kit, 3);
    // The kit's button shows once the slot has taken the tap, which on a slow frame is a while.
    std::string use;
    const double tapped = world().time().realTime();
    while (use.empty() && world().time().realTime() - tapped < 2 && !finished_) {
      for (SceneObject* b : world().findAllWithTag("BotonUse"))
        if (b->activeInHierarchy()) use = b->name();
      if (use.empty()) co_await NextFrame();
    }
    if (!use.empty()) {
      const int before = health_;
      co_await tap(use, 3);
      co_await RealSeconds(0.3);
      say("first-aid kit used: health {} -> {}\n", before, health_);
    }
  }
  // A tap that lands while the panel is still opening is refused, as a player's would be: tap again.
  for (int tries = 0; tries < 3 && shown(world(), "Grid") && !finished_; ++tries) {
    co_await tap("ResumeButton", 3);
    const double tapped = world().time().realTime();
    while (shown(world(), "Grid") && world().time().realTime() - tapped < 1.5) co_await NextFrame();
  }
  co_await waitFor("the inventory to close", 5, [this] { return !shown(world(), "Grid"); });
}

Routine Autoplay::read(std::string name) {
  SceneObject* thing = world().find(name);
  if (!thing) {
    fail("nothing named " + name + " to read");
    co_return;
  }
  const Vec3 point = thing->transform().position();
  // Far enough back that the torch's cone, which hangs below the view, takes it in.
  SceneObject* player = world().findWithTag("Player");
  if (!player) co_return;
  Vec3 away = player->transform().position() - point;
  away.y = 0;
  if (glm::length(away) < 1e-3f) away = Vec3(1, 0, 0);
  co_await walkTo(point + glm::normalize(away) * 3.f, 0.5f, 0.9f);
  co_await aimAt([=] { return point; });
  say("reading: {}\n", name);
  co_await Seconds(3);
}

Routine Autoplay::turnClockHand(int hand) {
  SceneObject* plate = world().find(fmt::format("Placa_{}", hand));
  SceneObject* tip = world().find(fmt::format("Tip_{}", hand));
  SceneObject* stop = world().find(fmt::format("Stop_{}", hand));
  SceneObject* clock = world().find("Clock");
  if (!plate || !tip || !stop || !clock) {
    fail(fmt::format("the clock's hand {} has no plate, tip or stop", hand));
    co_return;
  }
  const Ref<SceneObject> tipRef(tip);
  const Vec3 centre = clock->transform().position();
  // Angles as seen on the dial, from where the tip points to where the stop waits.
  auto angleOf = [&](const Vec3& p) { return std::atan2(-(p.x - centre.x), p.y - centre.y) * kRadToDeg; };
  const float target = angleOf(stop->transform().position());
  auto left = [&] { return tipRef ? deltaAngle(angleOf(tipRef->transform().position()), target) : 0.f; };
  say("clock: hand {} is {:.0f} degrees from its mark\n", hand, left());
  co_await walkTo(plate->transform().position(), 0.2f, 0.35f);
  const std::string what = fmt::format("hand {} to reach its mark", hand);
  co_await waitFor(what, 60, [&] { return std::abs(left()) < 1.5f; });
  if (finished_) co_return;
  say("clock: hand {} at its mark\n", hand);
  // Straight back off the plate, before the hand turns past its stop.
  auto& input = world().service<Input>();
  input.script().keyDown(ScriptedInput::When::frame(static_cast<int>(world().frame()) + 1), boundKey(KeyBindings::Back));
  co_await Seconds(0.45);
  input.script().keyUp(ScriptedInput::When::frame(static_cast<int>(world().frame()) + 1), boundKey(KeyBindings::Back));
  co_await NextFrame();
}

Routine Autoplay::stayAlive() {
  // Enemies are watched and reported by watchEscape each frame; the escape itself keeps moving.
  while (!finished_) co_await NextFrame();
}

void Autoplay::watchEscape() {
  danger_.frame(world());
  if (gameOver_) fail("the player died");
  // An enemy is met when he is near and in plain sight, as a player would first see him.
  SceneObject* player = world().findWithTag("Player");
  if (player && world().frame() % 10 == 0) {
    const Vec3 eye = player->transform().position() + Vec3(0, 1.6f, 0);
    auto sighted = [&](Component& figure) {
      const std::string& name = figure.object().name();
      if (!figure.isActiveAndEnabled() || std::find(enemiesMet_.begin(), enemiesMet_.end(), name) != enemiesMet_.end()) return;
      const Vec3 at = figure.transform().position() + Vec3(0, 1.f, 0);
      const float distance = glm::length(at - eye);
      if (distance > 9 || distance < 0.01f) return;
      const auto hit = Physics::raycast(world(), eye, (at - eye) / distance, distance);
      if (hit && hit->distance < distance - 1.2f && !hit->collider->transform().isChildOf(figure.transform()) &&
          &hit->collider->object() != &figure.object())
        return;
      enemiesMet_.push_back(name);
      say("enemy met: {}, {:.1f} m away\n", name, distance);
    };
    for (SkinnedMeshRenderer* f : world().findComponents<SkinnedMeshRenderer>()) sighted(*f);
  }
  for (auto it = blockersLeft_.begin(); it != blockersLeft_.end();) {
    if (world().find(*it)) {
      ++it;
      continue;
    }
    say("door unlocked: {}\n", *it);
    it = blockersLeft_.erase(it);
  }
}
