// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/JsonFwd.h"
#include "platform/scene/TemplateError.h"

class Prefab;
class Sprite;
class Material;
class AudioClip;

// Reads component fields while a template is instantiated. References to objects ("@path")
// are resolved after the whole tree exists, so a field may point forwards.
class LoadContext {
  public:
    LoadContext(std::string source, GameObject* root) : source_(std::move(source)), root_(root) {}

    const std::string& source() const { return source_; }
    GameObject* root() const { return root_; }
    void setRoot(GameObject* r) { root_ = r; }
    // "@" is the root, "@A/B" a path below it; a scene resolves "@Root/..." from its roots.
    GameObject* resolve(const std::string& atPath) const;
    void setSceneMode(bool on) { sceneMode_ = on; }

    void read(const Json& j, const char* key, int& v) const;
    void read(const Json& j, const char* key, float& v) const;
    void read(const Json& j, const char* key, bool& v) const;
    void read(const Json& j, const char* key, std::string& v) const;
    void read(const Json& j, const char* key, Vec2& v) const;
    void read(const Json& j, const char* key, Vec3& v) const;
    void read(const Json& j, const char* key, Color& v) const;
    void read(const Json& j, const char* key, std::shared_ptr<Prefab>& v) const;
    void read(const Json& j, const char* key, std::shared_ptr<Sprite>& v) const;
    void read(const Json& j, const char* key, std::shared_ptr<Material>& v) const;
    void read(const Json& j, const char* key, std::shared_ptr<AudioClip>& v) const;
    void read(const Json& j, const char* key, std::vector<std::string>& v) const;
    void read(const Json& j, const char* key, std::vector<std::shared_ptr<Sprite>>& v) const;
    void read(const Json& j, const char* key, Ref<GameObject>& v);
    // A component of type T on the object at the path (the first such component).
    template <class T>
    void read(const Json& j, const char* key, Ref<T>& v) {
        std::optional<std::string> field = pathField(j, key);
        if (!field) return;
        std::string p = *field;
        Ref<T>* target = &v;
        std::string where = source_ + " field '" + key + "'";
        defer([this, p, target, where] {
            GameObject* g = resolve(p);
            if (!g) throw TemplateError(where + ": no object at '" + p + "'");
            T* c = g->GetComponent<T>();
            if (!c) throw TemplateError(where + ": object '" + p + "' has no " + T::kTypeName);
            *target = Ref<T>(c);
        });
    }

    // Array field whose elements are objects; `each` reads one element. (J is the JSON type,
    // left to the caller's file so that only files reading arrays need the full library.)
    template <class T, class F, class J>
    void readArray(const J& j, const char* key, std::vector<T>& out, F each) {
        if (!j.contains(key)) return;
        const J& arr = j.at(key);
        if (!arr.is_array()) throw TemplateError(source_ + " field '" + key + "' must be a list");
        out.clear();
        out.reserve(arr.size());
        for (auto& el : arr) {
            out.emplace_back();
            each(el, out.back());
        }
    }

    // The text of an object path field ("@A/B"), none when the field is absent.
    std::optional<std::string> pathField(const Json& j, const char* key) const;

    void defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
    void runDeferred();

    [[noreturn]] void fail(const std::string& what) const {
        throw TemplateError(source_ + ": " + what);
    }

  private:
    std::string source_;
    GameObject* root_;
    bool sceneMode_ = false;
    std::vector<std::function<void()>> deferred_;
};
