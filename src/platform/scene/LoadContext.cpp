// SPDX-License-Identifier: MIT
#include "platform/scene/LoadContext.h"

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/scene/Json.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Material.h"
#include "platform/ui/Sprite.h"

namespace {
// Copies JSON fields into typed variables for objects being loaded. The read overloads look a key
// up here first; a missing key or a null yields no field, so the variable keeps the value it had.
// Plain values and assets are filled in at once, while references to game objects are queued and
// resolved by runDeferred, which has to run after the objects they name exist.
const Json* field(const Json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return nullptr;
    return &*it;
}
}  // namespace

// Turns "@Canvas/Panel/Title" into an object. In scene mode the first part names a root and the
// rest is searched below it; otherwise the whole path is relative to root_, and a lone "@" is
// root_ itself. Text without the "@" gives null.
GameObject* LoadContext::resolve(const std::string& atPath) const {
    if (atPath.empty() || atPath[0] != '@') return nullptr;
    std::string p = atPath.substr(1);
    if (sceneMode_) {
        auto slash = p.find('/');
        std::string rootName = p.substr(0, slash);
        for (GameObject* r : World::Get().roots()) {
            // Several roots may share a name: one that lacks the rest of the path is passed over
            // and the search goes on.
            if (r->name() != rootName) continue;
            if (slash == std::string::npos) return r;
            if (GameObject* g = r->Find(p.substr(slash + 1))) return g;
        }
        return nullptr;
    }
    if (!root_) return nullptr;
    if (p.empty()) return root_;
    return root_->Find(p);
}

// A fraction is cut toward zero, so 2.7 gives 2; a string makes the JSON library throw.
void LoadContext::read(const Json& j, const char* key, int& v) const {
    if (auto* f = field(j, key)) v = f->get<int>();
}
void LoadContext::read(const Json& j, const char* key, float& v) const {
    if (auto* f = field(j, key)) v = f->get<float>();
}
// Takes only true or false: a 0 or 1 throws.
void LoadContext::read(const Json& j, const char* key, bool& v) const {
    if (auto* f = field(j, key)) v = f->get<bool>();
}
void LoadContext::read(const Json& j, const char* key, std::string& v) const {
    if (auto* f = field(j, key)) v = f->get<std::string>();
}
void LoadContext::read(const Json& j, const char* key, Vec2& v) const {
    if (auto* f = field(j, key)) {
        if (!f->is_array() || f->size() < 2)
            fail(std::string("field '") + key + "' must be [x, y]");
        v = {(*f)[0].get<float>(), (*f)[1].get<float>()};
    }
}
// The third number may be left out: [3, 4] gives (3, 4, 0), which also replaces a z the variable
// had before.
void LoadContext::read(const Json& j, const char* key, Vec3& v) const {
    if (auto* f = field(j, key)) {
        if (!f->is_array() || f->size() < 2)
            fail(std::string("field '") + key + "' must be [x, y, z]");
        v = {(*f)[0].get<float>(), (*f)[1].get<float>(),
             f->size() > 2 ? (*f)[2].get<float>() : 0.0f};
    }
}
// Array parts are taken as they are, without scaling, and a missing fourth one becomes 1: [1, 0,
// 0] gives (1, 0, 0, 1).
void LoadContext::read(const Json& j, const char* key, Color& v) const {
    if (auto* f = field(j, key)) {
        if (f->is_string()) {
            v = Color::FromHex(f->get<std::string>());
        } else if (f->is_array() && f->size() >= 3) {
            v = {(*f)[0].get<float>(), (*f)[1].get<float>(), (*f)[2].get<float>(),
                 f->size() > 3 ? (*f)[3].get<float>() : 1.0f};
        } else {
            fail(std::string("field '") + key + "' must be \"#rrggbb[aa]\" or [r, g, b, a]");
        }
    }
}

// Missing assets are reported by name and left empty: the game goes on without them.
void LoadContext::read(const Json& j, const char* key, std::shared_ptr<Prefab>& v) const {
    if (auto* f = field(j, key)) {
        std::string p = f->get<std::string>();
        // A name that is not found overwrites the previous value with null; only an absent or null
        // field keeps it.
        v = Resources::LoadPrefab(p);
        if (!v) Log::Error(source_ + ": template '" + p + "' of field '" + key + "' not found");
    }
}
void LoadContext::read(const Json& j, const char* key, std::shared_ptr<Sprite>& v) const {
    if (auto* f = field(j, key)) {
        std::string p = f->get<std::string>();
        v = Resources::LoadSprite(p);
        // The list overload below builds the same report key, so both go through one check for a
        // given sprite name.
        if (!v && Resources::FirstReport("sprite " + p))
            Log::Error(source_ + ": sprite '" + p + "' of field '" + key + "' not found");
    }
}
void LoadContext::read(const Json& j, const char* key, std::shared_ptr<Material>& v) const {
    if (auto* f = field(j, key)) {
        std::string p = f->get<std::string>();
        v = Resources::LoadMaterial(p);
        if (!v) Log::Error(source_ + ": material '" + p + "' of field '" + key + "' not found");
    }
}
void LoadContext::read(const Json& j, const char* key, std::shared_ptr<AudioClip>& v) const {
    if (auto* f = field(j, key)) {
        std::string p = f->get<std::string>();
        v = AudioClip::Load(p);
        if (!v) Log::Error(source_ + ": sound '" + p + "' of field '" + key + "' not found");
    }
}
// Replaces the whole list. A value that is not an array, or an element that is not a string,
// throws.
void LoadContext::read(const Json& j, const char* key, std::vector<std::string>& v) const {
    if (auto* f = field(j, key)) v = f->get<std::vector<std::string>>();
}
void LoadContext::read(const Json& j, const char* key,
                       std::vector<std::shared_ptr<Sprite>>& v) const {
    if (auto* f = field(j, key)) {
        // A present field replaces the old list rather than adding to it.
        v.clear();
        for (auto& e : *f) {
            if (e.is_null()) {
                // Null entries and sprites not found keep their place, so indices match the JSON:
                // ["a", null, "b"] has "b" at index 2.
                v.push_back(nullptr);
                continue;
            }
            auto s = Resources::LoadSprite(e.get<std::string>());
            if (!s && Resources::FirstReport("sprite " + e.get<std::string>()))
                Log::Error(source_ + ": sprite '" + e.get<std::string>() + "' not found");
            v.push_back(s);
        }
    }
}

// Returns the text unresolved. Unlike the read overloads, it does not treat null as absent: a key
// that is present must hold a string, or the library throws.
std::optional<std::string> LoadContext::pathField(const Json& j, const char* key) const {
    if (!j.contains(key)) return std::nullopt;
    return j.at(key).get<std::string>();
}

// The lookup waits because the named object may not have been created yet. The path and the error
// text are captured by value, but the target by address, so both the variable and this context
// must stay in place until runDeferred.
void LoadContext::read(const Json& j, const char* key, Ref<GameObject>& v) {
    auto* f = field(j, key);
    if (!f) return;
    std::string p = f->get<std::string>();
    Ref<GameObject>* target = &v;
    std::string where = source_ + " field '" + key + "'";
    defer([this, p, target, where] {
        GameObject* g = resolve(p);
        // Unlike a missing asset, a missing object stops the load with an error.
        if (!g) throw TemplateError(where + ": no object at '" + p + "'");
        *target = Ref<GameObject>(g);
    });
}

// The list is moved out first, so an entry that defers more work does not grow the vector being
// walked; such work waits for the next call. If an entry throws, the ones after it are dropped.
void LoadContext::runDeferred() {
    auto list = std::move(deferred_);
    deferred_.clear();
    for (auto& fn : list) fn();
}
