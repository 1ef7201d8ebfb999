// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/scene/JsonFwd.h"

// A template: a JSON tree of objects kept in memory. It is not a scene object, so looking
// for live components never finds a template. Format of one node:
//   { "name": "Btn", "active": true,
//     "rect": { "pos": [x, y], "z": 0, "size": [w, h], "pivot": [0.5, 0.5], "scale": [sx, sy],
//               "rot": degrees },
//     "components": [ { "type": "Image", "sprite": "Sprites/gen/button", ... }, ... ],
//     "children": [ ... ] }
// A node may instead instantiate another template and change it:
//   { "prefab": "Prefabs/Ball", "name": "b1", "rect": {...},
//     "set": { "Ball": { "ballType": 2 } } }
// Fields refer to objects of the same template by path ("@" the root, "@Top/Goal" below it)
// and to assets by resource path.
class Prefab : public Object {
  public:
    Prefab(std::string resourcePath, Json root);
    ~Prefab() override;
    const std::string& path() const { return path_; }
    const Json& root() const { return *root_; }
    std::string name() const;

  private:
    std::string path_;
    // Behind a pointer so that this header needs only the JSON type's name.
    std::unique_ptr<const Json> root_;
};
