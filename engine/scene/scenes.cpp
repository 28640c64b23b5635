#include "engine/scene/scenes.h"

#include <cctype>
#include <future>

#include "engine/core/content.h"
#include "engine/core/log.h"

namespace eng {

AsyncSceneLoad::~AsyncSceneLoad() {
  if (worker_.joinable()) worker_.join();
}

namespace {
// A scene that names content it cannot be played without, missing or unreadable, is refused
// as a scene that cannot be read is: the player hears what is wrong instead of searching a
// night that cannot be won (a door that never opens, a level of nothing).
std::shared_ptr<SceneDocument> readPlayable(const std::string& path, std::string& error) {
  auto doc = parseSceneFile(path, error);
  if (!doc) return nullptr;
  const std::vector<std::string> missing = missingContent(*doc);
  if (missing.empty()) return doc;
  for (const std::string& m : missing) log::error(m);
  error = "content missing: " + missing.front();
  return nullptr;
}

// prepareScene reads this list without a lock, possibly on a worker, so preparers must be added
// before the first background load.
std::vector<ScenePreparer>& preparers() {
  static std::vector<ScenePreparer> list;
  return list;
}

// A preparer that fails leaves the scene without what it prepares, never the game stuck.
// Preparers work on the document alone, so they run side by side (the navigation mesh while
// the sounds are made); their finishes keep the preparers' order.
std::vector<SceneFinish> prepareScene(const SceneDocument& doc) {
  std::vector<std::future<SceneFinish>> running;
  for (const ScenePreparer& p : preparers()) running.push_back(std::async(std::launch::async, [&p, &doc] { return p(doc); }));
  std::vector<SceneFinish> finishes;
  for (std::future<SceneFinish>& r : running) {
    try {
      if (SceneFinish f = r.get()) finishes.push_back(std::move(f));
    } catch (const std::exception& e) {
      finishes.push_back([file = doc.file, what = std::string(e.what())](World&) {
        log::error(fmt::format("{}: preparing the scene failed: {}", file, what));
      });
    }
  }
  return finishes;
}
}  // namespace

void Scenes::addPreparer(ScenePreparer preparer) { preparers().push_back(std::move(preparer)); }

Scenes::Scenes(World& world) : Service(world) {}

Scenes::~Scenes() {
  for (auto& op : loads_)
    if (op->worker_.joinable()) op->worker_.join();
}

std::string Scenes::nameProblem(std::string_view name) {
  if (name.empty()) return "a scene needs a name";
  if (name.size() > 100) return "a scene name is at most 100 characters";
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' '))
      return "a scene is named by letters, digits, '_', '-' and spaces, not a path";
  return {};
}

std::string Scenes::pathOf(std::string_view name) { return contentPath("scenes/" + std::string(name) + ".json"); }

std::string Scenes::fileProblem(std::string_view name) {
  if (std::string e = nameProblem(name); !e.empty()) return e;
  // Read whole, so that an emptied or garbled file is found now and not when it is needed.
  std::string error;
  return parseSceneFile(pathOf(name), error) ? std::string() : error;
}

void Scenes::load(const std::string& name) {
  std::string error = nameProblem(name);
  auto doc = error.empty() ? readPlayable(pathOf(name), error) : nullptr;
  if (!doc) {
    log::error(fmt::format("Scene \"{}\" cannot be loaded: {}", name, error));
    return;
  }
  std::vector<SceneFinish> finishes = prepareScene(*doc);
  requestSwitch(std::move(doc), std::move(finishes), nullptr);
}

std::shared_ptr<AsyncSceneLoad> Scenes::loadAsync(const std::string& name) {
  auto op = std::make_shared<AsyncSceneLoad>();
  op->name_ = name;
  auto prepare = [op = op.get(), path = pathOf(name)] {
    op->progress_ = 0.1f;
    std::string error = nameProblem(op->name_);
    auto doc = error.empty() ? readPlayable(path, error) : nullptr;
    op->progress_ = 0.5f;
    std::vector<SceneFinish> finishes;
    if (doc) finishes = prepareScene(*doc);
    {
      std::lock_guard lock(op->mutex_);
      op->document_ = std::move(doc);
      op->finishes_ = std::move(finishes);
      op->error_ = std::move(error);
    }
    op->progress_ = 0.9f;
    op->prepared_ = true;
  };
  if (background_)
    op->worker_ = std::thread(prepare);
  else
    prepare();
  loads_.push_back(op);
  return op;
}

void Scenes::beginFrame() {
  for (size_t i = 0; i < loads_.size();) {
    // This copy keeps the load alive after its entry is erased below.
    auto op = loads_[i];
    if (op->prepared_ && !op->switchRequested_) {
      if (op->worker_.joinable()) op->worker_.join();
      if (!op->document_) {
        log::error(fmt::format("Scene \"{}\" cannot be loaded: {}", op->name_, op->error_));
        op->failed_ = true;
        // A failed load counts as done too, so a caller waiting on isDone must also check failed.
        op->done_ = true;
        loads_.erase(loads_.begin() + i);
        continue;
      }
      if (op->allowSceneActivation) {
        op->switchRequested_ = true;
        requestSwitch(op->document_, std::move(op->finishes_), op);
        loads_.erase(loads_.begin() + i);
        continue;
      }
    }
    ++i;
  }
}

void Scenes::requestSwitch(std::shared_ptr<const SceneDocument> doc, std::vector<SceneFinish> finishes,
                           std::shared_ptr<AsyncSceneLoad> op) {
  // Order matters: buildScene creates and wakes the objects, the finishes then work on them, and
  // done_ is set last. op is null for a plain load.
  world().requestSceneSwitch(doc->name, [doc, op, finishes = std::move(finishes)](World& w) {
    SceneBuildReport report = buildScene(w, doc);
    for (const std::string& e : report.errors) log::error(e);
    for (const SceneFinish& f : finishes) f(w);
    if (op) {
      op->progress_ = 1.f;
      op->done_ = true;
    }
  });
}

// doc must not be null, and the preparers run on the calling thread.
void Scenes::activateNow(const std::shared_ptr<const SceneDocument>& doc) {
  std::vector<SceneFinish> finishes = prepareScene(*doc);
  world().switchSceneNow(doc->name, [doc, finishes = std::move(finishes)](World& w) {
    SceneBuildReport report = buildScene(w, doc);
    for (const std::string& e : report.errors) log::error(e);
    for (const SceneFinish& f : finishes) f(w);
  });
}

}  // namespace eng
