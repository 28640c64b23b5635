/*
 * Builds a Material from JSON text, key by key, on top of the defaults. A value of the wrong kind
 * adds a line to the error text and the remaining keys are still read, so even a faulty text gives
 * back a material. Loading from disk wraps this parser: it reads the file, names the material
 * after the file's stem and logs the collected problems as one warning.
 */
#include "engine/render/assets/material_file.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "engine/core/file_read.h"
#include "engine/core/json_depth.h"
#include "engine/core/log.h"

namespace eng {
namespace {

using Json = nlohmann::json;

// Fills only as many entries as the array has, so the caller's defaults stay in the rest: a colour
// [1, 0, 0] keeps the alpha of 1 it started with. After a false result `out` may be partly
// written, and callers then ignore it.
bool readNumbers(const Json& j, float* out, size_t min, size_t max) {
  if (!j.is_array() || j.size() < min || j.size() > max) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

}  // namespace

std::shared_ptr<Material> parseMaterialJson(std::string_view text, std::string name, const TextureFinder& findTexture,
                                            std::string& errors) {
  auto m = std::make_shared<Material>(name);
  // With exceptions off, a syntax error gives a discarded value, which is not an object and so
  // ends in the first check below.
  const Json j = Json::parse(text, nullptr, false);
  auto fail = [&](const std::string& why) { errors += name + ": " + why + "\n"; };
  if (!j.is_object()) {
    fail("not a JSON object");
    return m;
  }
  if (nestedDeeperThan(j)) {
    fail(fmt::format("nested more than {} deep", kMaxJsonDepth));
    return m;
  }
  // The library keeps object keys sorted, not in file order. "blend" therefore comes before
  // "transparent", and when both are given the alpha blend factors replace the additive ones.
  for (const auto& [key, value] : j.items()) {
    if (key == "shading") {
      const std::string s = value.is_string() ? value.get<std::string>() : "";
      // Fog has no name here, so "fog" is reported like any other unknown word.
      if (s == "lit") m->shading = Shading::Lit;
      else if (s == "unlit") m->shading = Shading::Unlit;
      else if (s == "particle") m->shading = Shading::Particle;
      else fail("\"shading\" must be \"lit\", \"unlit\" or \"particle\"");
    } else if (key == "color") {
      float c[4] = {1, 1, 1, 1};
      if (readNumbers(value, c, 3, 4)) m->color = Color(c[0], c[1], c[2], c[3]);
      else fail("\"color\" needs 3 or 4 numbers");
    } else if (key == "emission") {
      // Sets the colour alone; the keyword that makes it show is switched by "emissive".
      float c[4] = {0, 0, 0, 1};
      if (readNumbers(value, c, 3, 4)) m->emissionColor = Color(c[0], c[1], c[2], c[3]);
      else fail("\"emission\" needs 3 or 4 numbers");
    } else if (key == "tiling") {
      float t[2] = {1, 1};
      if (readNumbers(value, t, 2, 2)) m->tiling = Vec2(t[0], t[1]);
      else fail("\"tiling\" needs 2 numbers");
    } else if (key == "texture") {
      if (!value.is_string()) {
        fail("\"texture\" must be a texture name");
        continue;
      }
      // Calling an empty std::function would throw, so without a finder the texture counts as not
      // found.
      m->mainTexture = findTexture ? findTexture(value.get<std::string>()) : nullptr;
      if (!m->mainTexture) fail("no texture named \"" + value.get<std::string>() + "\"");
    } else if (key == "emissive") {
      if (value.is_boolean()) m->setKeyword(Material::kEmissionKeyword, value.get<bool>());
      else fail("\"emissive\" must be true or false");
    } else if (key == "smoothness") {
      if (value.is_number()) m->smoothness = value.get<float>();
      else fail("\"smoothness\" must be a number");
    } else if (key == "transparent") {
      if (value.is_boolean()) {
        // False changes nothing: it does not undo what "blend" has set.
        if (value.get<bool>()) m->makeTransparent();
      } else {
        fail("\"transparent\" must be true or false");
      }
    } else if (key == "blend") {
      // Light that adds to what is behind it (beams, glows): no depth writes, drawn with the
      // transparent things.
      if (value == "additive") {
        m->srcBlend = m->dstBlend = BlendFactor::One;
        m->zWrite = false;
        m->renderQueue = Material::kTransparentQueue;
      } else {
        fail("\"blend\" must be \"additive\"");
      }
    } else if (key == "doubleSided") {
      if (value.is_boolean()) m->doubleSided = value.get<bool>();
      else fail("\"doubleSided\" must be true or false");
    } else if (key == "floats") {
      if (!value.is_object()) {
        fail("\"floats\" must map names to numbers");
        continue;
      }
      for (const auto& [fname, f] : value.items()) {
        // An unknown name is reported and skipped, and the other floats are still set.
        const std::optional<FloatProperty> property = floatPropertyNamed(fname);
        if (!property) fail(unknownFloatProperty(fname));
        else if (f.is_number()) m->setFloat(*property, f.get<float>());
        else fail("float \"" + fname + "\" must be a number");
      }
    } else if (key != "renderQueue") {
      fail("unknown key \"" + key + "\"");
    }
  }
  // Read last so that it wins over the queue that "transparent" implies.
  if (j.contains("renderQueue")) {
    // A number written with a decimal point, such as 3000.0, is not an integer to the library and
    // is refused.
    if (j["renderQueue"].is_number_integer()) m->renderQueue = j["renderQueue"].get<int>();
    else fail("\"renderQueue\" must be a whole number");
  }
  return m;
}

std::shared_ptr<Material> loadMaterialFile(const std::filesystem::path& file, const TextureFinder& findTexture) {
  std::string error;
  const auto text = readWholeFile(file.string(), error);
  if (!text) {
    log::error(isMissingFileError(file.string()) ? "Material file not found: " + file.string() : "Material file " + error);
    return nullptr;
  }
  std::string errors;
  auto m = parseMaterialJson(*text, file.stem().string(), findTexture, errors);
  // Content errors only warn, and the material is still returned; null means that the file could
  // not be read.
  if (!errors.empty()) log::warning("Material " + file.string() + ":\n" + errors);
  return m;
}

}  // namespace eng
