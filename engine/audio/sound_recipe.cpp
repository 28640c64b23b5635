/*
 * Checks a JSON recipe field by field and builds the plain structures the synthesizer reads, and
 * evaluates the envelopes those structures hold. The parsers nest as the format does: the recipe
 * calls the layer parser, which calls those for envelopes, filters and repeats, each passing down
 * a path that says where it is. The first problem throws, and parseRecipe turns it into the
 * returned message, so its caller sees no partly filled recipe. Range limits are applied here,
 * before the synthesizer does arithmetic with the values. The cost estimate comes last, since it
 * needs all the layers.
 */
#include "engine/audio/sound_recipe.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include <initializer_list>
#include <stdexcept>
#include <tuple>

namespace eng {

float Envelope::at(float t, bool geometric) const {
  if (points.empty()) return 0.f;
  if (t <= points.front().first) return points.front().second;
  if (t >= points.back().first) return points.back().second;
  // Finds the first point later than t. The two returns above leave t strictly inside the range,
  // so both `hi` and the point before it exist. Where two points share a time the search passes
  // both, which makes the value jump there.
  auto hi = std::upper_bound(points.begin(), points.end(), t, [](float v, const auto& p) { return v < p.first; });
  auto lo = hi - 1;
  const float span = hi->first - lo->first;
  const float u = span > 0 ? (t - lo->first) / span : 1.f;
  // Equal ratios in equal times: from 100 at 0 s to 400 at 1 s, the value at 0.5 s is 200, where
  // the linear line below gives 250. A ratio needs both ends above zero, so an envelope touching 0
  // falls through to the linear form.
  if (geometric && lo->second > 0 && hi->second > 0) return lo->second * std::pow(hi->second / lo->second, u);
  return lo->second + (hi->second - lo->second) * u;
}

namespace {

using Json = nlohmann::json;

// Carries a message that already names its place, which is why parseRecipe returns it unchanged
// but puts the clip's name before other exceptions.
struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& where, const std::string& what) {
  throw RecipeError(where + ": " + what);
}

std::string describe(const Json& j) {
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_boolean()) return "true or false";
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  return "null";
}

// Called before an object's fields are read. It proves that the value is an object, and it reports
// a misspelled optional field that would otherwise leave its default in force unnoticed.
void onlyKeys(const Json& j, const std::string& where, std::initializer_list<const char*> allowed) {
  if (!j.is_object()) fail(where, "expected an object, found " + describe(j));
  for (auto it = j.begin(); it != j.end(); ++it)
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return it.key() == a; }))
      fail(where, "unknown field \"" + it.key() + "\"");
}

float number(const Json& j, const std::string& where, float lo, float hi) {
  if (!j.is_number()) fail(where, "expected a number, found " + describe(j));
  const float v = j.get<float>();
  // Both limits are allowed. Written as a negated "inside" test so that a NaN would fail too.
  if (!(v >= lo && v <= hi)) fail(where, fmt::format("{} is outside {}..{}", j.dump(), lo, hi));
  return v;
}

void read(const Json& j, const char* key, const std::string& where, float& out, float lo, float hi) {
  // A missing key leaves `out` alone, so the defaults in the structures stand. The test must come
  // first, because looking up a missing key in a const object is not allowed.
  if (j.contains(key)) out = number(j[key], where + "." + key, lo, hi);
}

Envelope envelope(const Json& j, const std::string& where, float lo, float hi) {
  Envelope e;
  if (j.is_number()) {
    // A plain number becomes a single point at time 0, which at() holds for the whole event and
    // constant() recognises.
    e.points.push_back({0.f, number(j, where, lo, hi)});
    return e;
  }
  if (!j.is_array() || j.empty()) fail(where, "expected a number or a list of [time, value], found " + describe(j));
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!j[i].is_array() || j[i].size() != 2) fail(at, "expected [time, value]");
    const float t = number(j[i][0], at, 0.f, 600.f);
    // Equal times are accepted and give a jump. Going back is refused because at() does a binary
    // search, which needs the points in order.
    if (!e.points.empty() && t < e.points.back().first) fail(at, "times must not go back");
    e.points.push_back({t, number(j[i][1], at, lo, hi)});
  }
  return e;
}

Wave waveOf(const Json& j, const std::string& where) {
  static const std::pair<const char*, Wave> kWaves[] = {
      {"sine", Wave::Sine},   {"triangle", Wave::Triangle}, {"saw", Wave::Saw},     {"square", Wave::Square},
      {"noise", Wave::Noise}, {"pink", Wave::Pink},         {"brown", Wave::Brown}, {"dust", Wave::Dust}};
  if (!j.is_string()) fail(where, "expected a wave name, found " + describe(j));
  for (auto& [n, w] : kWaves)
    if (j.get<std::string>() == n) return w;
  fail(where, "unknown wave \"" + j.get<std::string>() + "\" (sine, triangle, saw, square, noise, pink, brown, dust)");
}

FilterSpec filter(const Json& j, const std::string& where) {
  onlyKeys(j, where, {"type", "freq", "q"});
  FilterSpec f;
  // A missing type means lowpass. One that is not a string makes the JSON library throw, and the
  // general handler in parseRecipe reports it.
  const std::string type = j.value("type", std::string("lowpass"));
  if (type == "lowpass") f.type = FilterSpec::Type::Lowpass;
  else if (type == "highpass") f.type = FilterSpec::Type::Highpass;
  else if (type == "bandpass") f.type = FilterSpec::Type::Bandpass;
  else fail(where + ".type", "unknown filter \"" + type + "\" (lowpass, highpass, bandpass)");
  if (!j.contains("freq")) fail(where, "a filter needs \"freq\"");
  f.freq = envelope(j["freq"], where + ".freq", 10.f, 20000.f);
  read(j, "q", where, f.q, 0.1f, 100.f);
  return f;
}

// A list of small fixed-size number lists: [[a, b, c], ...], the trailing ones optional.
std::vector<std::vector<float>> rows(const Json& j, const std::string& where, size_t least, size_t most) {
  // Checks the length of each row here, so that callers may index up to `least` without looking;
  // only entries beyond it need a size test. All numbers share the range 0 to 20000.
  if (!j.is_array()) fail(where, "expected a list, found " + describe(j));
  std::vector<std::vector<float>> out;
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string at = where + "[" + std::to_string(i) + "]";
    if (!j[i].is_array() || j[i].size() < least || j[i].size() > most)
      fail(at, fmt::format("expected a list of {} to {} numbers", least, most));
    std::vector<float> row;
    for (auto& v : j[i]) row.push_back(number(v, at, 0.f, 20000.f));
    out.push_back(std::move(row));
  }
  return out;
}

// Serves both "repeat" and "scatter". The allowed keys differ, so the reads below of a key
// belonging to the other form find nothing and keep the default.
Repeat repeat(const Json& j, const std::string& where, bool scattered, float clipLength) {
  if (scattered) onlyKeys(j, where, {"count", "from", "to", "jitter", "pitch", "gain"});
  else onlyKeys(j, where, {"count", "every", "jitter", "pitch", "gain"});
  Repeat r;
  r.scattered = scattered;
  // Set before "to" is read, so scattered events spread up to the clip's end unless the recipe
  // says otherwise.
  r.to = clipLength;
  if (!j.contains("count")) fail(where, "needs \"count\"");
  r.count = static_cast<int>(number(j["count"], where + ".count", 1.f, 10000.f));
  read(j, "every", where, r.every, 0.f, 600.f);
  read(j, "from", where, r.from, 0.f, 600.f);
  read(j, "to", where, r.to, 0.f, 600.f);
  read(j, "jitter", where, r.jitter, 0.f, 10.f);
  read(j, "pitch", where, r.pitch, 0.f, 0.95f);
  read(j, "gain", where, r.gain, 0.f, 1.f);
  if (scattered && r.to < r.from) fail(where, "\"to\" comes before \"from\"");
  return r;
}

LayerSpec layer(const Json& j, const std::string& where, float clipLength) {
  onlyKeys(j, where, {"wave", "at", "length", "freq", "amp", "decay", "partials", "vibrato", "tremolo", "filter",
                      "formants", "drive", "gain", "repeat", "scatter"});
  LayerSpec l;
  if (!j.contains("wave")) fail(where, "a layer needs \"wave\"");
  l.wave = waveOf(j["wave"], where + ".wave");
  read(j, "at", where, l.at, 0.f, clipLength);
  read(j, "length", where, l.length, 0.001f, 600.f);
  // Default of 440 Hz, or 50 clicks a second for dust. An envelope given in the recipe replaces
  // this point rather than adding to it.
  l.freq.points.push_back({0.f, l.wave == Wave::Dust ? 50.f : 440.f});
  if (j.contains("freq")) l.freq = envelope(j["freq"], where + ".freq", 0.01f, 20000.f);
  l.amp.points.push_back({0.f, 1.f});
  if (j.contains("amp")) l.amp = envelope(j["amp"], where + ".amp", 0.f, 10.f);
  read(j, "decay", where, l.decay, 0.f, 600.f);
  read(j, "drive", where, l.drive, 0.f, 100.f);
  read(j, "gain", where, l.gain, 0.f, 10.f);
  if (j.contains("partials")) {
    // Relies on the order of the Wave enum, where the tonal waves come before Noise. renderEvent
    // splits the waves at the same place.
    if (l.wave >= Wave::Noise) fail(where + ".partials", "only tonal waves have partials");
    for (auto& r : rows(j["partials"], where + ".partials", 2, 3))
      l.partials.push_back({r[0], r[1], r.size() > 2 ? r[2] : 1.f});
  }
  for (auto [key, rate, depth] : {std::tuple{"vibrato", &l.vibratoRate, &l.vibratoDepth},
                                  std::tuple{"tremolo", &l.tremoloRate, &l.tremoloDepth}}) {
    if (!j.contains(key)) continue;
    // Wraps the single [rate, depth] pair in a list so that rows() can check it. The depth is then
    // capped at 1, which keeps the vibrato's frequency factor and the tremolo's level factor from
    // going below zero.
    const auto r = rows(Json::array({j[key]}), where + "." + key, 2, 2);
    *rate = r[0][0];
    *depth = std::min(r[0][1], 1.f);
  }
  if (j.contains("filter")) {
    // One filter object or a list of them. The order of the list is kept, as the filters run in
    // series.
    const Json& f = j["filter"];
    if (f.is_array())
      for (size_t i = 0; i < f.size(); ++i) l.filters.push_back(filter(f[i], where + ".filter[" + std::to_string(i) + "]"));
    else
      l.filters.push_back(filter(f, where + ".filter"));
  }
  if (j.contains("formants"))
    for (auto& r : rows(j["formants"], where + ".formants", 3, 3)) l.formants.push_back({r[0], r[1], r[2]});
  if (j.contains("repeat") && j.contains("scatter")) fail(where, "a layer either repeats or scatters");
  if (j.contains("repeat")) l.repeat = repeat(j["repeat"], where + ".repeat", false, clipLength);
  if (j.contains("scatter")) l.repeat = repeat(j["scatter"], where + ".scatter", true, clipLength);
  return l;
}

}  // namespace

double recipeWork(const SoundRecipe& r) {
  double work = 0;
  for (const LayerSpec& l : r.layers) {
    // A layer without a length of its own counts as the whole clip, and a longer one is cut to it.
    // A 2-second layer with 3 partials and 1 filter, repeated 5 times, costs 2 x 5 x 5 = 50 at
    // 44.1 kHz, and 100 at 88.2 kHz.
    const double seconds = l.length > 0 ? std::min(l.length, r.length) : r.length;
    const double voices = 1.0 + l.partials.size() + l.formants.size() + l.filters.size();
    work += seconds * std::max(1, l.repeat.count) * voices;
  }
  return work * r.sampleRate / 44100.0;
}

std::string parseRecipe(const Json& j, const std::string& name, SoundRecipe& out) {
  try {
    onlyKeys(j, name, {"length", "rate", "seed", "loop", "peak", "reverb", "layers", "about", "caption"});
    SoundRecipe r;
    r.name = name;
    if (j.contains("caption")) {
      const Json& c = j["caption"];
      if (!c.is_string()) fail(name + ".caption", "expected a string, found " + describe(c));
      r.caption = c.get<std::string>();
      // Captions are shown in a label that reads markup; theirs would spoil the lines' fading.
      if (r.caption.size() > kMaxCaptionLength || r.caption.find_first_of("\n<") != std::string::npos)
        fail(name + ".caption",
             fmt::format("must be one line of at most {} characters, without markup ('<')", kMaxCaptionLength));
    }
    if (!j.contains("length")) fail(name, "needs \"length\"");
    r.length = number(j["length"], name + ".length", 0.01f, 120.f);
    if (j.contains("rate")) r.sampleRate = static_cast<int>(number(j["rate"], name + ".rate", 8000.f, 96000.f));
    // The name seeds the noise unless the recipe says otherwise, so clips sound different.
    r.seed = static_cast<uint32_t>(std::hash<std::string>{}(name));
    // The upper limit lies below 2^32, so the conversion to 32 bits stays in range.
    if (j.contains("seed")) r.seed = static_cast<uint32_t>(number(j["seed"], name + ".seed", 0.f, 4e9f));
    if (j.contains("loop")) {
      if (!j["loop"].is_boolean()) fail(name + ".loop", "expected true or false, found " + describe(j["loop"]));
      r.loop = j["loop"].get<bool>();
    }
    read(j, "peak", name, r.peak, 0.01f, 1.f);
    if (j.contains("reverb")) {
      const std::string at = name + ".reverb";
      onlyKeys(j["reverb"], at, {"room", "damp", "mix"});
      r.reverb.on = true;
      read(j["reverb"], "room", at, r.reverb.room, 0.f, 1.f);
      read(j["reverb"], "damp", at, r.reverb.damp, 0.f, 1.f);
      read(j["reverb"], "mix", at, r.reverb.mix, 0.f, 1.f);
    }
    if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
      fail(name, "needs a list of \"layers\"");
    for (size_t i = 0; i < j["layers"].size(); ++i)
      r.layers.push_back(layer(j["layers"][i], name + ".layers[" + std::to_string(i) + "]", r.length));
    // Each field has passed its own limit by now; this bounds their product, such as many repeats
    // of many partials.
    if (const double work = recipeWork(r); work > kMaxRecipeWork)
      fail(name, fmt::format("would take {:.0f} seconds of sound to make, more than the {:.0f} a clip may take "
                             "(fewer layers, repeats, partials or a shorter length)",
                             work, kMaxRecipeWork));
    // The only write to `out`, so a failed parse leaves the caller's recipe as it was.
    out = std::move(r);
    return {};
  } catch (const RecipeError& e) {
    return e.what();
  } catch (const std::exception& e) {
    return name + ": " + e.what();
  }
}

}  // namespace eng
