// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/JsonFwd.h"

class World;
class Prefab;
class GameObject;
class LoadContext;

// Builds objects from templates and scenes, and copies live objects. The whole tree is built
// and its references resolved before any component gets its creation call.
class TemplateLoader {
  public:
    explicit TemplateLoader(World& world) : world_(world) {}
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent,
                            const Vec3* position = nullptr, float rotation = 0);
    GameObject* Clone(const GameObject& original, GameObject* parent);
    void LoadScene(const std::string& source, const Json& scene);
    // True while the object is part of a tree being built (its calls come at the end).
    static bool IsBuilding(const GameObject* obj);
    // Applies a template's "rect" object to `obj` ("where" names it in errors).
    static void ApplyRect(const Json& rect, GameObject* obj, const std::string& where);

  private:
    GameObject* build(const Json& node, GameObject* parent, LoadContext& ctx, int depth);
    void applyComponents(const Json& list, GameObject* obj, LoadContext& ctx);
    GameObject* cloneTree(const GameObject& src, GameObject* parent);
    void discard(std::vector<GameObject*>& objs);
    void finish(GameObject* root, GameObject* parent, bool keepLocal);
    World& world_;
};
