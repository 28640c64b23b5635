/*
 * Checks the clip arithmetic and the reading of clip files without a World. The first tests call
 * clipTime and eventsPassed directly, with running times chosen to land on and around the edges of
 * a clip. The ClipFile tests hand JSON text to parseClip, or write a temporary content folder and
 * look clips up by name. Those with a folder point ASYLUM_CONTENT at it, which holds for the whole
 * process, so they call clips::forget before and after to keep cached clips from crossing into
 * other tests.
 */
#include "engine/anim/clip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/anim/animator.h"
#include "engine/anim/clip_file.h"
#include "engine/core/log.h"

using namespace eng;

namespace {

// Reduces the events passed between two running times to their operation names, so that order and
// repeats can be compared as one list. A `to` below `from` means playing backwards.
std::vector<std::string> passed(const AnimationClip& clip, WrapMode mode, double from, double to,
                                bool includeStart = false) {
  std::vector<AnimationEvent> out;
  eventsPassed(clip, mode, from, to, includeStart, out);
  std::vector<std::string> names;
  for (auto& e : out) names.push_back(e.operation);
  return names;
}

// The clip has no tracks, so its length comes from the argument alone.
AnimationClip clipWithEvents(float length, std::vector<std::pair<float, std::string>> events) {
  AnimationClip clip("c", {}, length);
  for (auto& [t, op] : events) clip.addEvent({t, op, {}});
  return clip;
}

}  // namespace

TEST(Clip, WrapModesMapRunningTime) {
  struct Case {
    WrapMode mode;
    double time;
    float expected;
  };
  // With a length of 1, Once and ClampForever clamp to the ends. Loop keeps the fraction, counted
  // up from the cycle's start even below zero, so -0.25 gives 0.75. PingPong runs back on odd
  // passes: 1.25 is 0.25 into the way back, giving 0.75.
  for (Case c : {Case{WrapMode::Once, 1.5, 1.f}, Case{WrapMode::Once, -0.5, 0.f},
                 Case{WrapMode::ClampForever, 7.0, 1.f}, Case{WrapMode::Loop, 2.25, 0.25f},
                 Case{WrapMode::Loop, -0.25, 0.75f}, Case{WrapMode::PingPong, 1.25, 0.75f},
                 Case{WrapMode::PingPong, 2.25, 0.25f}, Case{WrapMode::PingPong, 0.5, 0.5f}}) {
    EXPECT_FLOAT_EQ(clipTime(c.time, 1.f, c.mode), c.expected) << wrapModeName(c.mode) << " at " << c.time;
  }
  // A clip of no length has no cycle to divide by and stays at 0.
  EXPECT_FLOAT_EQ(clipTime(3.0, 0.f, WrapMode::Loop), 0.f);
}

TEST(Clip, EventsFireOncePerPass) {
  AnimationClip clip = clipWithEvents(1, {{0, "start"}, {0.5f, "mid"}, {1, "end"}});
  // A stretch leaves out its start and takes in its end. Frames that meet at 0.5 therefore fire
  // "mid" once, in the earlier one. includeStart is for the first stretch, which would otherwise
  // lose an event at time 0.
  EXPECT_EQ(passed(clip, WrapMode::Once, 0, 0.4, true), (std::vector<std::string>{"start"}));
  EXPECT_EQ(passed(clip, WrapMode::Once, 0, 0.4), (std::vector<std::string>{}));
  EXPECT_EQ(passed(clip, WrapMode::Once, 0.4, 0.5), (std::vector<std::string>{"mid"}));
  EXPECT_EQ(passed(clip, WrapMode::Once, 0.5, 0.6), (std::vector<std::string>{}));
  // The stretch runs far beyond the end, but a clamped clip reaches its end only once.
  EXPECT_EQ(passed(clip, WrapMode::ClampForever, 0.9, 5), (std::vector<std::string>{"end"}));
  // Two and a half cycles of a loop in one stretch: every pass, in order.
  EXPECT_EQ(passed(clip, WrapMode::Loop, 0.4, 2.6),
            (std::vector<std::string>{"mid", "end", "start", "mid", "end", "start", "mid"}));
  // Ping-pong meets the middle on the way there and back, the turning points once.
  EXPECT_EQ(passed(clip, WrapMode::PingPong, 0.25, 2.25),
            (std::vector<std::string>{"mid", "end", "mid", "start"}));
  // Played backwards.
  EXPECT_EQ(passed(clip, WrapMode::Once, 0.8, 0.2), (std::vector<std::string>{"mid"}));
}

TEST(ClipFile, ReadsTracksEventsAndDefaults) {
  std::string error;
  // No "length" is given, so it comes from the last key, at 2 s. The events are written out of
  // order on purpose: they must come out sorted by time, with "Creak" at 0.5 before "Knock" at
  // 1.5.
  auto clip = parseClip(R"({"wrapMode": "pingPong",
    "tracks": [{"path": "Hinge", "rotation": [[0, 0, 0, 0], [2, 0, 90, 0]]},
               {"position": {"interpolation": "smooth", "keys": [[0, 0, 0, 0], [1, 0, 2, 0], [2, 0, 0, 0]]}}],
    "events": [{"time": 1.5, "operation": "Knock", "argument": 3}, {"time": 0.5, "operation": "Creak", "argument": "low"}]})",
                        "Door_Open", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "Door_Open");
  EXPECT_FLOAT_EQ(clip->length(), 2);
  EXPECT_EQ(clip->wrapMode(), WrapMode::PingPong);
  ASSERT_EQ(clip->tracks().size(), 2u);
  const TransformTrack& hinge = clip->tracks()[0];
  EXPECT_EQ(hinge.path, "Hinge");
  // A curve the file does not name stays empty instead of getting a default.
  EXPECT_FALSE(hinge.position);
  EXPECT_NEAR(clip->tracks()[0].rotation->evaluate(1).y, 45, 1e-4);  // linear keys
  const Vec3Curve& bob = *clip->tracks()[1].position;
  EXPECT_FLOAT_EQ(bob.evaluate(1).y, 2);
  // The bound works out at 0.2, which is where a straight line from 0 to 2 would be at 0.1 s; an
  // eased start must lie below it.
  EXPECT_LT(bob.evaluate(0.1f).y, 0.2f * 0.1f * 10);  // flat start when smooth
  ASSERT_EQ(clip->events().size(), 2u);
  EXPECT_EQ(clip->events()[0].operation, "Creak");
  EXPECT_EQ(std::get<std::string>(clip->events()[0].argument), "low");
  EXPECT_EQ(std::get<int>(clip->events()[1].argument), 3);
}

TEST(ClipFile, ErrorsSayWhatAndWhere) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  // Each text breaks one rule, and the error must name the place. A position key takes four
  // numbers, the time and then x, y and z, so three are refused; key times must rise, so a second
  // key at 0 is refused; and an event may not lie beyond the clip's length.
  for (Case c : {Case{"{tracks", "JSON"},
                 Case{R"({"wrapMode": "bounce"})", "wrapMode"},
                 Case{R"({"length": -1})", "length"},
                 Case{R"({"tracks": [{"position": [[0, 1, 2]]}]})", "tracks[0].position: key 0"},
                 Case{R"({"tracks": [{"scale": [[0, 1, 1, 1], [0, 2, 2, 2]]}]})", "tracks[0].scale: key 1 has time 0"},
                 Case{R"({"tracks": [{"path": 3}]})", "tracks[0].path"},
                 Case{R"({"tracks": [{"rotation": {"interpolation": "cubic", "keys": [[0, 0, 0, 0]]}}]})",
                      "interpolation"},
                 Case{R"({"length": 1, "events": [{"time": 2, "operation": "X"}]})", "events[0]: time 2"},
                 Case{R"({"length": 1, "events": [{"time": 0.5}]})", "events[0]"},
                 Case{R"({"length": 1, "events": [{"time": 0.5, "operation": "X", "argument": [1]}]})",
                      "events[0].argument"}}) {
    std::string error;
    EXPECT_FALSE(parseClip(c.text, "x", error)) << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " -> " << error;
  }
}

TEST(ClipFile, LibraryReadsOnceAndHandsOutSeparateCopies) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("asylum_anims_" + std::to_string(::getpid()));
  fs::create_directories(dir / "anims");
  std::ofstream(dir / "anims" / "Swing.json") << R"({"length": 1, "tracks": [{"position": [[0, 0, 0, 0], [1, 1, 0, 0]]}]})";
  std::ofstream(dir / "anims" / "Broken.json") << R"({"tracks": 5})";
  setenv("ASYLUM_CONTENT", dir.c_str(), 1);
  clips::forget();

  auto a = clips::find("Swing");
  auto b = Assets<AnimationClip>::find("Swing");
  ASSERT_TRUE(a && b);
  // Each lookup gives its own clip object, so an event added for one user does not reach another,
  // while the track list is the same one in memory.
  EXPECT_NE(a, b);
  a->addEvent({0.99f, "OnAnimationEnd", {}});
  EXPECT_TRUE(b->events().empty());
  EXPECT_EQ(&a->tracks(), &b->tracks());  // the keyframes are shared

  LogCapture log;
  EXPECT_FALSE(clips::find("Broken"));
  EXPECT_FALSE(clips::find("Broken"));
  EXPECT_FALSE(clips::find("Missing"));
  // Three failed lookups but two lines: the failure of "Broken" is remembered, and asking again
  // stays silent.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Broken.json): tracks: expected a list"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Missing.json"));

  unsetenv("ASYLUM_CONTENT");
  clips::forget();
  fs::remove_all(dir);
}

TEST(ClipFile, NamesFromAFileNeverLeaveTheAnimsFolder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("asylum_anims_out_" + std::to_string(::getpid()));
  const char* clip = R"({"length": 1, "tracks": []})";
  fs::create_directories(dir / "content" / "anims" / "doors");
  std::ofstream(dir / "content" / "anims" / "doors" / "open.json") << clip;
  std::ofstream(dir / "outside.json") << clip;  // what a name climbing out would reach
  std::ofstream(dir / "outside.animator.json") << R"({"states": [{"name": "A", "clip": "doors/open"}]})";
  setenv("ASYLUM_CONTENT", (dir / "content").c_str(), 1);
  clips::forget();

  // A subfolder is allowed, so the refusals below are not about the slash itself.
  EXPECT_TRUE(clips::find("doors/open"));
  // In turn: climbing out at once, climbing out through a real folder, an absolute path, which
  // would replace the folder it is joined to, and an empty part between slashes.
  for (const std::string& name : std::vector<std::string>{"../outside", "doors/../../outside", (dir / "outside").string(), "doors//open"}) {
    // A fresh capture for each name, so a message from an earlier name cannot satisfy the checks.
    LogCapture log;
    EXPECT_FALSE(clips::find(name)) << name;
    EXPECT_TRUE(log.contains(LogLevel::Error, "a clip is named by words")) << name;
    EXPECT_FALSE(AnimatorController::load(name)) << name;
    EXPECT_TRUE(log.contains(LogLevel::Error, "an animator is named by words")) << name;
  }

  unsetenv("ASYLUM_CONTENT");
  clips::forget();
  fs::remove_all(dir);
}

// Their messages show the values they found, and showing a value walks all of it.
TEST(ClipFile, FilesNestedThousandsDeepAreRefusedBeforeTheyAreWalked) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  std::string error;
  // The nesting sits where a string belongs, so the depth has to be checked before the error about
  // the wrong type would print the value.
  EXPECT_FALSE(parseClip(R"({"length": 1, "tracks": [{"path": )" + deep + "}]}", "deep", error));
  EXPECT_NE(error.find("nested more than"), std::string::npos) << error;
  // Cleared so that the second check cannot pass on the first one's message.
  error.clear();
  EXPECT_FALSE(AnimatorController::parse(R"({"default": )" + deep + R"(, "states": [{"name": "A", "clip": "x"}]})", "deep", error));
  EXPECT_NE(error.find("nested more than"), std::string::npos) << error;
}
