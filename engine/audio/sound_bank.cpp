/*
 * Turns JSON text into a table of parsed recipes and, from that, a table of finished clips kept
 * for later calls. Loading adds recipes by name and records problems as it goes, so one bad entry
 * does not stop the others. Clips are made either singly while the bank's lock is held, or in a
 * batch whose synthesis runs on several threads without it. Both ways end in the same clip table,
 * where the first entry for a name stays. Recipes are not removed once stored, and the pointers
 * handed out rely on that.
 */
#include "engine/audio/sound_bank.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/file_read.h"
#include "engine/audio/synthesizer.h"
#include "engine/core/content.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"

namespace eng {

namespace fs = std::filesystem;

// Starting `previous` at '/' makes the loop refuse an empty word: "sfx/pickup" passes, while
// "sfx//pickup" stops at the second slash. The slash at the end needs its own test above, because
// the loop only looks backwards. Dots and capitals fail the word test.
bool validClipName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  char previous = '/';
  for (char c : name) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!word && !(c == '/' && previous != '/')) return false;
    previous = c;
  }
  return true;
}

// One bank per content folder, as ASYLUM_CONTENT may point elsewhere later in the process (the
// tests do): a bank read once would answer for a folder no longer in use.
SoundBank& SoundBank::game() {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<SoundBank>, std::less<>> banks;
  const std::string dir = contentPath("sounds");
  // Held through the load as well, so two threads asking first for the same folder get one bank,
  // read once. The map owns each bank through a pointer, so the returned reference stays good as
  // other folders are added.
  std::lock_guard lock(mutex);
  std::unique_ptr<SoundBank>& bank = banks[dir];
  if (!bank) {
    bank = std::make_unique<SoundBank>();
    bank->loadDirectory(dir);
  }
  return *bank;
}

// Takes no lock itself: loadText calls it with mutex_ held, and that mutex cannot be locked twice
// by one thread. The message is logged before it is moved into the list.
void SoundBank::problem(std::string message) {
  log::error(message);
  errors_.push_back(std::move(message));
}

void SoundBank::loadDirectory(const std::string& dir) {
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".json") files.push_back(it->path());
  // A listing that fails part way is treated like an empty folder: the paths found so far are
  // dropped and nothing is loaded.
  if (ec || files.empty()) {
    problem("Sounds: no sound recipes in " + dir + (ec ? " (" + ec.message() + ")" : ""));
    return;
  }
  // Directory order is unspecified. Since the first definition of a name wins, sorting makes the
  // winner the same on each run.
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    std::string error;
    const auto text = readWholeFile(p.string(), error);
    if (!text) {
      problem("Sounds: " + error);
      continue;
    }
    loadText(*text, p.string());
  }
}

void SoundBank::loadText(std::string_view text, const std::string& file) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    problem(fmt::format("Sounds: {}: not valid JSON (byte {}): {}", file, e.byte, e.what()));
    return;
  } catch (const nlohmann::json::exception& e) {  // a number out of range
    problem(fmt::format("Sounds: {}: not valid JSON: {}", file, e.what()));
    return;
  }
  if (nestedDeeperThan(doc)) {
    problem(fmt::format("Sounds: {}: nested more than {} deep", file, kMaxJsonDepth));
    return;
  }
  if (!doc.is_object()) {
    problem("Sounds: " + file + ": expected an object of clip names to recipes");
    return;
  }
  // Taken only after the text is parsed and its outline checked, so a malformed file returns
  // without touching the tables.
  std::lock_guard lock(mutex_);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!validClipName(it.key())) {
      problem(fmt::format("Sounds: {}: \"{}\" is not a clip name (lower-case words, digits, '_' and '/')", file, it.key()));
      continue;
    }
    if (recipes_.count(it.key())) {
      problem(fmt::format("Sounds: {}: \"{}\" is defined twice; the first one stays", file, it.key()));
      continue;
    }
    SoundRecipe r;
    const std::string error = parseRecipe(it.value(), it.key(), r);
    if (!error.empty()) {
      problem("Sounds: " + file + ": " + error);
      continue;
    }
    recipes_.emplace(it.key(), std::move(r));
  }
}

std::vector<std::string> SoundBank::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (auto& [name, r] : recipes_) out.push_back(name);
  return out;
}

// The pointer outlives the lock because map nodes do not move when others are inserted and a
// stored recipe is not replaced.
const SoundRecipe* SoundBank::recipe(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = recipes_.find(name);
  return it == recipes_.end() ? nullptr : &it->second;
}

std::shared_ptr<AudioClip> SoundBank::clip(std::string_view name) {
  std::lock_guard lock(mutex_);
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  auto r = recipes_.find(name);
  if (r == recipes_.end()) return nullptr;
  // Made under the lock, so two callers wanting one name share a single clip; other users of the
  // bank wait meanwhile.
  auto made = std::make_shared<AudioClip>(synthesize(r->second));
  clips_.emplace(std::string(name), made);
  return made;
}

void SoundBank::synthesizeEach(const std::vector<std::string>& wanted) {
  std::vector<std::pair<std::string, const SoundRecipe*>> todo;
  {
    std::lock_guard lock(mutex_);
    for (const std::string& name : wanted) {
      auto r = recipes_.find(name);
      if (r == recipes_.end() || clips_.count(name)) continue;
      if (std::none_of(todo.begin(), todo.end(), [&](const auto& t) { return t.first == name; })) todo.emplace_back(name, &r->second);
    }
  }
  // Longest first, so that the last clip to start is a short one. Recipes are never removed,
  // so the pointers stay good while the lock is not held.
  std::stable_sort(todo.begin(), todo.end(), [](const auto& a, const auto& b) { return recipeWork(*a.second) > recipeWork(*b.second); });
  // One slot per clip, sized before the threads start. Each index from `next` goes to one thread,
  // so the slots need no lock.
  std::vector<std::shared_ptr<AudioClip>> made(todo.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < todo.size(); i = next++) made[i] = std::make_shared<AudioClip>(synthesize(*todo[i].second));
  };
  // The calling thread works too, hence the minus one: 4 cores and 3 clips give 2 helpers. An
  // unknown core count (0) or an empty list gives -1, and no helper starts.
  const int helpers = std::min({static_cast<int>(std::thread::hardware_concurrency()), 8, static_cast<int>(todo.size())}) - 1;
  std::vector<std::thread> pool;
  for (int i = 0; i < helpers; ++i) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  std::lock_guard lock(mutex_);
  // A clip asked for meanwhile was made the same way; the one already handed out stays.
  for (size_t i = 0; i < todo.size(); ++i) clips_.emplace(todo[i].first, std::move(made[i]));
}

std::shared_ptr<AudioClip> findClip(std::string_view name) { return SoundBank::game().clip(name); }

}  // namespace eng
