#pragma once
#include <nlohmann/json.hpp>

#include <string>

namespace eng {

// A scene may be a variant of another: it names its base and says only what differs.
//   {"base": "Level_1",
//    "objects": [...],                        objects added at the top
//    "remove": ["Exit", "Level/Lamp3"],       objects of the base taken out, by path
//    "change": {"PostProcessing": {           objects of the base changed, by path
//        "position": [0, 1, 0],               any key of an object is replaced,
//        "children": [...],                   children are added,
//        "components": {"Fog": {"density": 0.1}},   fields are changed (objects inside a field
//                                                    merge key by key; "Fog[1]" is the second Fog),
//        "addComponents": [...], "removeComponents": ["Light"]}},
//    "templates": {...},                      templates added or replaced whole
//    "changeTemplates": {"Lamp/Bulb": {...}}} templates changed, as "change" does for objects
// The base is another scene file in the same folder, itself perhaps a variant. The result is
// an ordinary scene, which is what the loader and --check-scene then read.
//
// Replaces `root` by the merged scene; false and a message naming `file` when the variant
// cannot be applied.
bool mergeVariant(nlohmann::json& root, const std::string& file, std::string& error);

}  // namespace eng
