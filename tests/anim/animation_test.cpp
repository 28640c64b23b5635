/*
 * Runs the Animation component inside a real World, stepping game time at 60 frames a second and
 * reading the pose back from the transforms. The fixture puts an Animation and a Hinge on one
 * door: slide() builds clips whose x is easy to predict, and Hinge records the operations that
 * clip events call. The scene test at the end goes through clip files on disk and the scene loader
 * instead, so it changes ASYLUM_CONTENT and the clip cache and has to put both back.
 */
#include "engine/anim/animation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/anim/clip_file.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"

using namespace eng;

namespace {

struct Hinge : Component {
  int ends = 0;
  std::vector<double> knockTimes;
  std::vector<int> knockArgs;
  void OnAnimationEnd() { ++ends; }
  void Knock(int n) {
    // Game time of the frame that delivered the event, which can lie up to a frame after the
    // event's own time.
    knockTimes.push_back(world().time().time());
    knockArgs.push_back(n);
  }
};
ENG_COMPONENT(Hinge) {
  t.op("OnAnimationEnd", &Hinge::OnAnimationEnd);
  t.op("Knock", &Hinge::Knock);
}
ENG_REGISTER_HERE(Hinge);

// x runs from `from` to `to` over `length` seconds on the object at `path`.
std::shared_ptr<AnimationClip> slide(std::string name, float from, float to, float length = 1,
                                     WrapMode mode = WrapMode::Once, std::string path = "") {
  // Only x moves; y and z get constant curves of the same length. The empty braces below leave the
  // track's other curves unset.
  Vec3Curve c{Curve::linear(0, from, length, to), Curve::linear(0, 0, length, 0), Curve::linear(0, 0, length, 0)};
  return std::make_shared<AnimationClip>(std::move(name), std::vector<TransformTrack>{{std::move(path), c, {}, {}}},
                                         length, mode);
}

class AnimationTest : public ::testing::Test {
 protected:
  // Must stay the first member: the references below are set up from it in declaration order and
  // point to objects it holds.
  World world;
  SceneObject& door = world.createObject("Door");
  Animation& anim = door.addComponent<Animation>();
  Hinge& hinge = door.addComponent<Hinge>();
  float x() const { return door.transform().localPosition().x; }
};

}  // namespace

TEST_F(AnimationTest, WrapModesOnTheObject) {
  struct Case {
    WrapMode mode;
    float x;
    bool playing;
  };
  // At 1.5 s into a 1 s clip, Once has ended at 1, Loop is halfway through its second pass,
  // PingPong is halfway back, and ClampForever holds 1 while still counting as playing.
  for (Case c : {Case{WrapMode::Once, 1, false}, Case{WrapMode::Loop, 0.5f, true},
                 Case{WrapMode::PingPong, 0.5f, true}, Case{WrapMode::ClampForever, 1, true}}) {
    // Every round reuses the name "Swing", so the new clip must replace the last one for its own
    // wrap mode to show.
    anim.addClip(slide("Swing", 0, 1, 1, c.mode));
    anim.stop();
    ASSERT_TRUE(anim.play("Swing"));
    world.advance(1.5, 60);
    EXPECT_NEAR(x(), c.x, 0.02f) << wrapModeName(c.mode);
    EXPECT_EQ(anim.isPlaying("Swing"), c.playing) << wrapModeName(c.mode);
  }
}

TEST_F(AnimationTest, TracksReachChildrenByPathAndGameTimeDrivesThem) {
  // The inner call runs first and hangs Frame under the door. Clip paths start below the animated
  // object, hence "Frame/Panel" without "Door".
  SceneObject& panel = world.createObject("Panel", &world.createObject("Frame", &door.transform()).transform());
  anim.addClip(slide("Open", 0, 2, 1, WrapMode::Once, "Frame/Panel"));
  anim.play("Open");
  world.advance(0.5, 60);
  EXPECT_NEAR(panel.transform().localPosition().x, 1, 0.02f);
  EXPECT_FLOAT_EQ(x(), 0) << "the animated object itself is not touched";

  world.time().setTimeScale(0);
  world.advance(1, 60);
  EXPECT_NEAR(panel.transform().localPosition().x, 1, 0.02f) << "stopped game time holds the pose";
  EXPECT_TRUE(anim.isPlaying("Open"));
}

TEST_F(AnimationTest, EventFiresOncePerPassAtItsTime) {
  auto clip = slide("Walk", 0, 1, 1, WrapMode::Loop);
  clip->addEvent({0.5f, "Knock", 7});
  anim.addClip(clip);
  anim.play("Walk");
  // 2.6 s takes in the event at 0.5, 1.5 and 2.5, so three knocks, each at most a frame late.
  world.advance(2.6, 60);
  ASSERT_EQ(hinge.knockTimes.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(hinge.knockTimes[i], 0.5 + i, 1.0 / 60 + 1e-6);
  EXPECT_EQ(hinge.knockArgs, (std::vector<int>{7, 7, 7}));
}

TEST_F(AnimationTest, EndEventAddedToEveryStateFiresOnceNearTheEnd) {
  anim.clips = {slide("Door_Open", 0, 1, 1), slide("Door_Close", 1, 0, 1)};
  // Off, so that only the play calls below start a clip.
  anim.playAutomatically = false;
  door.setActive(false);
  door.setActive(true);  // takes up the clips set after creation
  ASSERT_EQ(anim.clipCount(), 2);
  // The event sits at 0.99 s: 0.95 s stops short of it and the next 0.2 s crosses it. The further
  // second checks that a finished Once clip does not fire it again.
  for (auto& s : anim.states()) s->clip().addEvent({s->length() * 0.99f, "OnAnimationEnd", {}});

  anim.play(anim.states()[0]->name());
  world.advance(0.95, 60);
  EXPECT_EQ(hinge.ends, 0);
  world.advance(0.2, 60);
  EXPECT_EQ(hinge.ends, 1);
  EXPECT_NEAR(x(), 1, 1e-5);
  world.advance(1, 60);
  EXPECT_EQ(hinge.ends, 1);
  anim.play("Door_Close");
  world.advance(1.1, 60);
  EXPECT_EQ(hinge.ends, 2);
  EXPECT_NEAR(x(), 0, 1e-5);
}

TEST_F(AnimationTest, CrossFadeBlendsAndNormalisedTimeCanBeSet) {
  anim.addClip(slide("Loiks_Idle", 0, 0, 2, WrapMode::Loop));
  anim.addClip(slide("Loiks_Atack", 4, 4, 1, WrapMode::Loop));
  anim.play("Loiks_Idle");
  anim.state("Loiks_Idle")->setNormalizedTime(0.75f);
  // A step of no length applies the new time without moving it on, so 0.75 of 2 s is exactly 1.5
  // s.
  world.step(0.f);
  EXPECT_FLOAT_EQ(anim.state("Loiks_Idle")->time(), 1.5f);

  anim.crossFade("Loiks_Atack", 0.3f);
  // Half of the 0.3 s fade: weight 0.5, and x midway between the idle's 0 and the attack's 4.
  world.advance(0.15, 60);
  EXPECT_NEAR(anim.state("Loiks_Atack")->weight(), 0.5f, 0.02f);
  EXPECT_NEAR(x(), 2, 0.1f);
  world.advance(0.2, 60);
  EXPECT_FALSE(anim.isPlaying("Loiks_Idle"));
  EXPECT_NEAR(x(), 4, 1e-5);
  world.advance(1.0, 60);
  // Normalised time is not wrapped: after about 1.35 s of a 1 s loop it is past 1.
  EXPECT_GT(anim.state("Loiks_Atack")->normalizedTime(), 1.f);
}

TEST_F(AnimationTest, DefaultClipAndUnknownNames) {
  anim.clip = slide("Idle", 3, 3, 1, WrapMode::Loop);
  EXPECT_TRUE(anim.play());
  EXPECT_TRUE(anim.has("Idle"));
  EXPECT_FALSE(anim.play("Nope"));
  EXPECT_FALSE(anim.crossFade("Nope", 0.25f));
  // A play or cross-fade that fails leaves the running clip alone.
  EXPECT_TRUE(anim.isPlaying("Idle"));

  auto clip = slide("Lost", 0, 1, 1, WrapMode::Loop, "Missing/Child");
  clip->addEvent({0.1f, "NoSuchOperation", {}});
  anim.addClip(clip);
  LogCapture log;
  anim.play("Lost");
  // The event at 0.1 s is passed three times and the missing path is animated all along, yet each
  // is logged once.
  world.advance(2.5, 60);
  EXPECT_EQ(log.count("Missing/Child"), 1);
  EXPECT_EQ(log.count("NoSuchOperation"), 1);
}

TEST(AnimationScene, ClipsNamedInASceneLoadAndPlayOnTheirOwn) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("asylum_anim_scene_" + std::to_string(::getpid()));
  fs::create_directories(dir / "anims");
  std::ofstream(dir / "anims" / "Bob.json") << R"({"wrapMode": "loop", "tracks": [{"position": [[0, 0, 0, 0], [1, 0, 1, 0]]}]})";
  setenv("ASYLUM_CONTENT", dir.c_str(), 1);
  // Drops clips already read, so that names are looked up in the new folder.
  clips::forget();

  World world;
  std::string error;
  auto doc = parseSceneText(R"({"objects": [{"name": "Lamp", "components": [
      {"type": "Animation", "clip": "Bob", "clips": ["Bob"]}]}]})", "lamp.json", error);
  ASSERT_TRUE(doc) << error;
  auto report = buildScene(world, doc);
  ASSERT_TRUE(report.ok()) << report.errors.front();
  auto* anim = world.find("Lamp")->getComponent<Animation>();
  EXPECT_EQ(anim->clipCount(), 1);
  // No play call was made: the component started its default clip by itself.
  EXPECT_TRUE(anim->isPlaying("Bob"));
  world.advance(0.5, 60);
  EXPECT_NEAR(world.find("Lamp")->transform().localPosition().y, 0.5f, 0.02f);

  doc = parseSceneText(R"({"objects": [{"name": "X", "components": [{"type": "Animation", "clip": "Nope"}]}]})",
                       "bad.json", error);
  LogCapture log;
  auto bad = buildScene(world, doc);
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.errors.front().find("no asset named \"Nope\""), std::string::npos) << bad.errors.front();
  EXPECT_TRUE(log.contains(LogLevel::Error, "Nope.json"));

  unsetenv("ASYLUM_CONTENT");
  clips::forget();
  fs::remove_all(dir);
}
