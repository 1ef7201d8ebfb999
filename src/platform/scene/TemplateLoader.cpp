// SPDX-License-Identifier: MIT
#include "platform/scene/TemplateLoader.h"

#include <unordered_set>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Prefab.h"

namespace {
// Objects under construction: their components are added without lifecycle calls.
std::unordered_set<const GameObject*>& building() {
    // Filled by build and cloneTree, read by IsBuilding. Each entry has to be erased before its
    // object wakes up or is destroyed, or a stale address would still count as under construction.
    static std::unordered_set<const GameObject*> s;
    return s;
}
// Collects the objects of one Instantiate, Clone or LoadScene call, so a failure knows what to
// destroy. The destructor only removes the marks; destroying the objects is left to discard.
struct BuildScope {
    std::vector<GameObject*> objs;
    ~BuildScope() {
        for (auto* o : objs) building().erase(o);
    }
};
thread_local BuildScope* g_scope = nullptr;

Vec2 readVec2(const Json& j, const std::string& where) {
    // A single number fills both axes, so "scale": 2 reads as (2, 2). Array elements after the
    // second are ignored.
    if (j.is_number()) return {j.get<float>(), j.get<float>()};
    if (!j.is_array() || j.size() < 2) throw TemplateError(where + ": expected [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

// Whatever a broken template makes the JSON library or the resource lookup throw (a field of
// the wrong type, a refused nested path) is reported as the template's own error.
[[noreturn]] void rethrowAsTemplateError(const std::string& source) {
    // Must be called from inside a catch block, since the bare throw needs a current exception.
    // Exceptions not derived from std::exception pass through unchanged.
    try {
        throw;
    } catch (const TemplateError&) {
        throw;
    } catch (const std::exception& e) {
        throw TemplateError(source + ": " + e.what());
    }
}
}  // namespace

// A failed build leaves nothing behind: its objects never got a lifecycle call.
void TemplateLoader::discard(std::vector<GameObject*>& objs) {
    // Only parentless objects are destroyed directly, and their descendants go with them. The
    // roots are held as Refs and looked up again just before each DestroyImmediate, and all marks
    // are erased before the first one.
    std::vector<Ref<GameObject>> roots;
    for (auto* o : objs) {
        building().erase(o);
        if (!o->parent()) roots.emplace_back(o);
    }
    objs.clear();
    for (auto& r : roots)
        if (GameObject* g = r.get()) world_.DestroyImmediate(g);
}

bool TemplateLoader::IsBuilding(const GameObject* obj) {
    // Walks up the ancestors, so an object that was never marked itself still counts when it hangs
    // below a marked one.
    for (const GameObject* g = obj; g; g = g->parent())
        if (building().count(g)) return true;
    return false;
}

void TemplateLoader::ApplyRect(const Json& r, GameObject* obj, const std::string& where) {
    if (!r.is_object()) throw TemplateError(where + ": \"rect\" must be an object");
    if (r.contains("pos")) {
        Vec2 p = readVec2(r["pos"], where + " rect.pos");
        // A missing "z" keeps the current depth: "pos": [3, 4] on an object at z 5 gives (3, 4,
        // 5). This lets a nested template's depth survive an override of its position.
        obj->setLocalPosition({p.x, p.y, r.value("z", obj->localPosition().z)});
    }
    if (r.contains("size")) obj->setSizeDelta(readVec2(r["size"], where + " rect.size"));
    if (r.contains("pivot")) obj->setPivot(readVec2(r["pivot"], where + " rect.pivot"));
    if (r.contains("scale")) {
        Vec2 s = readVec2(r["scale"], where + " rect.scale");
        obj->setLocalScale({s.x, s.y, 1});
    }
    if (r.contains("rot")) obj->setLocalRotation(r["rot"].get<float>());
    // With anchors, "pos" and "size" are offsets from the anchors' span; without, the rect is
    // centred on the parent's pivot as before.
    if (r.contains("anchorMin") || r.contains("anchorMax") || r.contains("safe")) {
        GameObject::Anchors a;
        if (r.contains("anchorMin")) a.min = readVec2(r["anchorMin"], where + " rect.anchorMin");
        // One anchor given alone serves as both corners: "anchorMin": [0.5, 1] without a max
        // anchors to the point (0.5, 1), and a lone "anchorMax" works the same way.
        a.max =
            r.contains("anchorMax") ? readVec2(r["anchorMax"], where + " rect.anchorMax") : a.min;
        if (!r.contains("anchorMin")) a.min = a.max;
        // Written as a negated range test so that NaN, which fails both comparisons, is rejected
        // too.
        for (float v : {a.min.x, a.min.y, a.max.x, a.max.y})
            if (!(v >= 0.0f && v <= 1.0f))
                throw TemplateError(where + ": anchors are shares of the parent, from 0 to 1");
        if (a.max.x < a.min.x || a.max.y < a.min.y)
            throw TemplateError(where + ": rect.anchorMax lies below rect.anchorMin");
        // Has to come after "pos" and "size" are applied above, because both are read back from
        // the object. Without a "size" in this rect the anchored size is Vec2{}, not a size delta
        // the object already had.
        a.offset = obj->anchoredPosition();
        a.size = r.contains("size") ? obj->sizeDelta() : Vec2{};
        if (r.contains("safe")) a.safe = r["safe"].get<bool>();
        obj->SetAnchors(a);
    }
}

void TemplateLoader::applyComponents(const Json& list, GameObject* obj, LoadContext& ctx) {
    if (!list.is_array()) ctx.fail("\"components\" of '" + obj->name() + "' must be a list");
    for (auto& cj : list) {
        std::string type = cj.value("type", std::string());
        auto c = ComponentRegistry::Create(type);
        if (!c) ctx.fail("unknown component type '" + type + "' on '" + obj->name() + "'");
        // The component is attached before its fields are read, so a throwing Deserialize leaves
        // it owned by the object, and discard removes both together.
        Component* raw = obj->AddComponent(std::move(c));
        try {
            raw->Deserialize(cj, ctx);
        } catch (const TemplateError&) {
            // Already worded as a template error, so it passes unchanged; other exceptions gain
            // the component type and object name below.
            throw;
        } catch (const std::exception& e) {
            ctx.fail("bad field of " + type + " on '" + obj->name() + "': " + e.what());
        }
    }
}

GameObject* TemplateLoader::build(const Json& node, GameObject* parent, LoadContext& ctx,
                                  int depth) {
    // Depth grows with child nodes as well as nested templates, from 0 at the top, so level 33
    // fails. This also stops a template that includes itself from recursing forever.
    if (depth > 32) ctx.fail("templates nested too deeply");
    if (!node.is_object()) ctx.fail("an object node must be a JSON object");
    GameObject* obj = nullptr;
    if (node.contains("prefab")) {
        std::string path = node["prefab"].get<std::string>();
        auto inner = Resources::LoadPrefab(path);
        if (!inner) ctx.fail("nested template '" + path + "' not found");
        // The nested template gets its own context, so "@" inside it means its own root. Its
        // references are resolved here, before the outer node renames anything or adds children.
        LoadContext innerCtx(inner->path(), nullptr);
        obj = build(inner->root(), parent, innerCtx, depth + 1);
        innerCtx.setRoot(obj);
        innerCtx.runDeferred();
        if (ctx.root() == nullptr) ctx.setRoot(obj);
        if (node.contains("set")) {
            for (auto& [type, fields] : node["set"].items()) {
                Component* target = nullptr;
                for (auto& c : obj->components())
                    if (type == c->typeName()) target = c.get();
                if (!target) ctx.fail("'" + obj->name() + "' has no " + type + " to set");
                // Read with the outer context: a path in "set" belongs to the template that wrote
                // the override, and is resolved when that template's own deferred reads run.
                target->Deserialize(fields, ctx);
            }
        }
    } else {
        obj = world_.CreateObject(node.value("name", std::string("Object")), parent);
        // Marked before any component is added, since AddComponent must find the object under
        // construction to hold back its lifecycle calls.
        building().insert(obj);
        if (g_scope) g_scope->objs.push_back(obj);
        // Only the first object made in a context becomes its root. Children share the context and
        // find the root already set.
        if (ctx.root() == nullptr) ctx.setRoot(obj);
    }
    // From here on plain and nested nodes are treated alike. For a nested one these keys override
    // what the inner template set, while components and children are added to those it has. The
    // name comes first because the error texts below quote it.
    if (node.contains("name")) obj->setName(node["name"].get<std::string>());
    if (node.contains("active")) obj->activeSelf_ = node["active"].get<bool>();
    if (node.contains("rect"))
        ApplyRect(node["rect"], obj, ctx.source() + " '" + obj->name() + "'");
    if (node.contains("components")) applyComponents(node["components"], obj, ctx);
    if (node.contains("children")) {
        if (!node["children"].is_array())
            ctx.fail("\"children\" of '" + obj->name() + "' must be a list");
        for (auto& ch : node["children"]) build(ch, obj, ctx, depth + 1);
    }
    return obj;
}

void TemplateLoader::finish(GameObject* root, GameObject* parent, bool keepLocal) {
    // The tree was built as a root; move it under the parent now.
    if (parent) {
        // The root leaves the world's root list before it gains a parent, and parent_ and
        // children_ are changed together so both directions of the link agree.
        world_.DetachRoot(root);
        Vec3 lp = root->localPosition();
        float lr = root->localRotation();
        Vec3 ls = root->localScale();
        root->parent_ = parent;
        parent->children_.push_back(root);
        if (!keepLocal) {
            // position given in world space
            root->setPosition(lp);
            root->setRotation(lr);
        } else {
            // The same numbers now count from the parent: a root built at x = 2 stays 2 from its
            // parent, instead of being placed at world x = 2 as in the branch above.
            root->setLocalPosition(lp);
            root->setLocalRotation(lr);
            root->setLocalScale(ls);
        }
    }
}

GameObject* TemplateLoader::Instantiate(const Prefab& prefab, GameObject* parent,
                                        const Vec3* position, float rotation) {
    BuildScope scope;
    // The previous scope is saved because a build may start inside another one. It has to be
    // restored on both paths before this function ends, since g_scope points at a local.
    BuildScope* outer = g_scope;
    g_scope = &scope;
    GameObject* root = nullptr;
    try {
        LoadContext ctx(prefab.path(), nullptr);
        // Built without a parent, so a failure never leaves a half-made tree below a live object.
        root = build(prefab.root(), nullptr, ctx, 0);
        ctx.setRoot(root);
        ctx.runDeferred();
    } catch (...) {
        g_scope = outer;
        discard(scope.objs);
        rethrowAsTemplateError(prefab.path());
    }
    g_scope = outer;
    // A given position replaces the template root's own position and rotation, even when rotation
    // is left at 0. Without a position, the rotation argument is ignored.
    if (position) {
        root->setLocalPosition(*position);
        root->setLocalRotation(rotation);
        // Unity-style: a world placement, then parented keeping local values.
        finish(root, parent, true);
    } else {
        finish(root, parent, true);
    }
    // The marks must go before ActivateTree, or the tree would still count as being built when its
    // lifecycle calls are due.
    for (auto* o : scope.objs) building().erase(o);
    scope.objs.clear();
    // Placed in the parent it now has, before anything of it wakes up and reads its rect.
    root->LayoutTree();
    if (root->activeInHierarchy()) world_.ActivateTree(root);
    return root;
}

GameObject* TemplateLoader::cloneTree(const GameObject& src, GameObject* parent) {
    GameObject* obj = world_.CreateObject(src.name(), parent);
    building().insert(obj);
    // Uses g_scope without a null check, so the caller must have set one, as Clone does.
    g_scope->objs.push_back(obj);
    obj->activeSelf_ = src.activeSelf();
    obj->setLocalPosition(src.localPosition());
    obj->setLocalRotation(src.localRotation());
    obj->setLocalScale(src.localScale());
    obj->setSizeDelta(src.sizeDelta());
    obj->setPivot(src.pivot());
    obj->hasAnchors_ = src.hasAnchors_;
    obj->anchors_ = src.anchors_;
    obj->laidOut_ = src.laidOut_;
    obj->laidPos_ = src.laidPos_;
    obj->laidSize_ = src.laidSize_;
    obj->safeInsets_ = src.safeInsets_;
    for (auto& c : src.components()) obj->AddComponent(c->clone());
    for (auto* ch : src.children()) cloneTree(*ch, obj);
    return obj;
}

GameObject* TemplateLoader::Clone(const GameObject& original, GameObject* parent) {
    BuildScope scope;
    BuildScope* outer = g_scope;
    g_scope = &scope;
    GameObject* root = nullptr;
    try {
        // Copying into a separate root first keeps the source's child list unchanged during the
        // walk, even when the original is also the new parent.
        root = cloneTree(original, nullptr);
    } catch (...) {
        g_scope = outer;
        discard(scope.objs);
        throw;
    }
    g_scope = outer;
    finish(root, parent, true);
    for (auto* o : scope.objs) building().erase(o);
    scope.objs.clear();
    // Placed in the parent it now has, before anything of it wakes up and reads its rect.
    root->LayoutTree();
    if (root->activeInHierarchy()) world_.ActivateTree(root);
    return root;
}

void TemplateLoader::LoadScene(const std::string& source, const Json& scene) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        throw TemplateError(source + ": a scene is { \"objects\": [ ... ] }");
    BuildScope scope;
    BuildScope* outer = g_scope;
    g_scope = &scope;
    std::vector<GameObject*> roots;
    try {
        LoadContext ctx(source, nullptr);
        ctx.setSceneMode(true);
        for (auto& node : scene["objects"]) {
            // Cleared for each entry so that build records that entry's own root instead of
            // keeping the previous one.
            ctx.setRoot(nullptr);
            roots.push_back(build(node, nullptr, ctx, 0));
        }
        // Runs once after all roots exist, so a field in the first object may refer to one in the
        // last. A failure here discards every root, including those fully built.
        ctx.runDeferred();
    } catch (...) {
        g_scope = outer;
        discard(scope.objs);
        rethrowAsTemplateError(source);
    }
    g_scope = outer;
    for (auto* o : scope.objs) building().erase(o);
    scope.objs.clear();
    for (auto* r : roots) r->LayoutTree();
    // A separate loop, so every root is laid out before the first one wakes up and possibly reads
    // another's rect.
    for (auto* r : roots)
        if (r->activeInHierarchy()) world_.ActivateTree(r);
}
