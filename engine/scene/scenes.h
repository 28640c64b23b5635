#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/service.h"
#include "engine/scene/scene_loader.h"

namespace eng {

// Work a scene needs done with its file before it can run, such as its navigation mesh: on the
// loader's worker for a background load. It hands back what to do on the main thread once the
// scene's objects exist (or nothing).
using SceneFinish = std::function<void(World&)>;
using ScenePreparer = std::function<SceneFinish(const SceneDocument&)>;

// A scene being loaded in the background. Progress runs up to 0.9 while the file is read and
// prepared off the main thread, and stays there until activation is allowed; the switch then
// happens at the end of a frame and progress reaches 1.
class AsyncSceneLoad {
 public:
  ~AsyncSceneLoad();
  float progress() const { return progress_.load(); }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  // Why it failed, naming the file: what the player is shown.
  const std::string& error() const { return error_; }
  const std::string& sceneName() const { return name_; }
  bool allowSceneActivation = true;

 private:
  friend class Scenes;
  std::string name_;
  std::atomic<float> progress_{0};
  std::atomic<bool> prepared_{false};
  bool switchRequested_ = false;
  bool done_ = false;
  bool failed_ = false;
  std::mutex mutex_;
  std::shared_ptr<SceneDocument> document_;
  std::vector<SceneFinish> finishes_;
  std::string error_;
  std::thread worker_;
};

// Loads scenes by name from the content folder's scenes/ directory.
class Scenes : public Service {
 public:
  // Modules register their preparers once, at start-up.
  static void addPreparer(ScenePreparer preparer);

  explicit Scenes(World& world);
  ~Scenes() override;
  int order() const override { return -100; }

  static std::string pathOf(std::string_view name);
  // A scene is named by a plain name (letters, digits, '_', '-', ' '), never a path: what is
  // wrong with `name`, or nothing.
  static std::string nameProblem(std::string_view name);
  // What stands in the way of loading the scene `name` later: a bad name, no file for it, or
  // one that cannot be read.
  static std::string fileProblem(std::string_view name);

  // Replaces the current scene at the end of this frame. A scene that cannot be read is
  // reported and the current one stays.
  void load(const std::string& name);
  std::shared_ptr<AsyncSceneLoad> loadAsync(const std::string& name);
  // Tests on the simulated clock read the file at once instead, so that a load's timing is the
  // clock's and not the machine's; everything else about the load stays the same.
  void setBackgroundLoads(bool on) { background_ = on; }
  void reload() { load(world().sceneName()); }

  // Builds a parsed scene now, replacing the current one; errors are logged.
  void activateNow(const std::shared_ptr<const SceneDocument>& doc);

  void beginFrame() override;

 private:
  void requestSwitch(std::shared_ptr<const SceneDocument> doc, std::vector<SceneFinish> finishes,
                     std::shared_ptr<AsyncSceneLoad> op);
  std::vector<std::shared_ptr<AsyncSceneLoad>> loads_;
  bool background_ = true;
};

}  // namespace eng
