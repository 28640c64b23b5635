#pragma once
// Small glTF binaries made in a test: the JSON is written by hand, the numbers go into the one
// buffer through accessor(), and bytes() packs both as a .glb.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct GlbBuilder {
  nlohmann::json doc = {{"asset", {{"version", "2.0"}}}, {"buffers", nlohmann::json::array({{{"byteLength", 0}}})},
                        {"bufferViews", nlohmann::json::array()}, {"accessors", nlohmann::json::array()}};
  std::vector<uint8_t> bin;

  // Floats as an accessor of `type` ("SCALAR", "VEC2", "VEC3", "VEC4", "MAT4"); the index.
  int accessor(const std::vector<float>& values, const std::string& type) {
    const int width = type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : type == "VEC4" ? 4 : 16;
    return raw(values.data(), values.size() * 4, values.size() / width, type, 5126);
  }
  int indices(const std::vector<uint16_t>& values) { return raw(values.data(), values.size() * 2, values.size(), "SCALAR", 5123); }
  int joints(const std::vector<uint8_t>& values) { return raw(values.data(), values.size(), values.size() / 4, "VEC4", 5121); }

  int raw(const void* data, size_t bytes, size_t count, const std::string& type, int componentType) {
    while (bin.size() % 4) bin.push_back(0);
    const size_t offset = bin.size();
    bin.resize(offset + bytes);
    std::memcpy(bin.data() + offset, data, bytes);
    doc["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
    doc["accessors"].push_back({{"bufferView", doc["bufferViews"].size() - 1}, {"componentType", componentType},
                                {"count", count}, {"type", type}});
    return static_cast<int>(doc["accessors"].size() - 1);
  }

  std::vector<uint8_t> bytes() {
    while (bin.size() % 4) bin.push_back(0);
    doc["buffers"][0]["byteLength"] = bin.size();
    std::string json = doc.dump();
    while (json.size() % 4) json.push_back(' ');
    std::vector<uint8_t> out;
    auto word = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    word(0x46546C67);  // "glTF"
    word(2);
    word(static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    word(static_cast<uint32_t>(json.size()));
    word(0x4E4F534A);  // "JSON"
    out.insert(out.end(), json.begin(), json.end());
    word(static_cast<uint32_t>(bin.size()));
    word(0x004E4942);  // "BIN"
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
  }

  void write(const std::string& path) {
    const std::vector<uint8_t> b = bytes();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
};

// A triangle bent by two joints under an "Armature" node that stands 1 m up: joint 0 "Hips",
// joint 1 "Leg" under it, 0.5 m lower; the first corner follows Hips, the others Leg. One
// animation, "swing", turns Leg a quarter round about x over 1 s and carries `settings` as its
// "clip" extra.
inline GlbBuilder skinnedTriangle(const std::string& settings = R"({"wrapMode": "loop"})") {
  GlbBuilder b;
  const int pos = b.accessor({0, 1, 0, 0.2f, 0.5f, 0, -0.2f, 0.5f, 0}, "VEC3");
  const int uv = b.accessor({0, 0, 1, 0, 0, 1}, "VEC2");
  const int joints = b.joints({0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
  const int weights = b.accessor({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
  const int idx = b.indices({0, 1, 2});
  // Inverse binds: Hips stands at 1 m, Leg at 0.5 m.
  const int ibm = b.accessor({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1,
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -0.5f, 0, 1}, "MAT4");
  const int times = b.accessor({0, 1}, "SCALAR");
  const float h = 0.70710678f;
  const int turns = b.accessor({0, 0, 0, 1, h, 0, 0, h}, "VEC4");
  b.doc["nodes"] = {{{"name", "Leg"}, {"translation", {0, -0.5, 0}}},
                    {{"name", "Hips"}, {"children", {0}}},
                    {{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
                    {{"name", "Armature"}, {"children", {1, 2}}, {"translation", {0, 1, 0}}}};
  b.doc["scenes"] = {{{"nodes", {3}}}};
  b.doc["materials"] = {{{"name", "skin"}, {"pbrMetallicRoughness", {{"baseColorFactor", {0.5, 0.25, 0.25, 1}}}}}};
  b.doc["meshes"] = {{{"name", "Body"}, {"primitives", {{{"attributes", {{"POSITION", pos}, {"TEXCOORD_0", uv}, {"JOINTS_0", joints}, {"WEIGHTS_0", weights}}},
                                                        {"indices", idx}, {"material", 0}}}}}};
  b.doc["skins"] = {{{"joints", {1, 0}}, {"inverseBindMatrices", ibm}}};
  b.doc["animations"] = {{{"name", "swing"}, {"extras", {{"clip", settings}}},
                          {"samplers", {{{"input", times}, {"output", turns}, {"interpolation", "LINEAR"}}}},
                          {"channels", {{{"sampler", 0}, {"target", {{"node", 0}, {"path", "rotation"}}}}}}}};
  return b;
}
