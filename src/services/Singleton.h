// SPDX-License-Identifier: MIT
#pragma once
#include <stdexcept>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SetupError.h"
#include "platform/core/World.h"
#include "platform/scene/Prefab.h"
#include "services/PanelEvents.h"

// Base of every panel: one live instance per panel class, found lazily among the scene's
// objects (inactive ones too), created from "Prefabs/UI/" + class name under
// "Canvas/PanelsRoot" on the first Show, shown on top of its siblings, hidden for reuse.
template <class T>
class Singleton : public Component {
  public:
    static T* Instance() {
        if (T* t = instance_.get()) return t;
        World* w = World::Current();
        if (!w) return nullptr;
        for (T* t : w->template FindObjectsOfType<T>(true)) {
            if (t->gameObject()->destroyed()) continue;
            instance_ = Ref<T>(t);
            return t;
        }
        return nullptr;
    }
    static T* I() { return Instance(); }
    // The instance where the caller cannot go on without it: a set-up error naming the scene
    // and the panel when there is none. Instance() stays for where absence is legal.
    static T& Require() {
        if (T* t = Instance()) return *t;
        throw SetupError::Missing(T::kTypeName);
    }

    static void Show() {
        if (!Instance()) {
            // Appended rather than `std::string(...) + name`: GCC 12 reports a false array
            // bound overrun in that operator once the standard headers come precompiled.
            std::string path = "Prefabs/UI/";
            path += T::kTypeName;
            auto prefab = Resources::LoadPrefab(path);
            if (!prefab) throw std::runtime_error("panel template '" + path + "' not found");
            GameObject* root = World::Get().Find("Canvas/PanelsRoot");
            if (!root)
                throw std::runtime_error("the scene has no 'Canvas/PanelsRoot' for panel " +
                                         std::string(T::kTypeName));
            GameObject* obj = World::Get().Instantiate(*prefab, root);
            T* t = obj->GetComponent<T>();
            if (!t) {
                World::Get().DestroyImmediate(obj);
                throw std::runtime_error("panel template '" + path + "' has no " + T::kTypeName +
                                         " component");
            }
            instance_ = Ref<T>(t);
        }
        GameObject* g = Instance()->gameObject();
        g->SetActive(true);
        g->SetAsLastSibling();
        PanelEvents::Get().shown.Invoke(T::kTypeName);
    }

    static void Hide() {
        if (T* t = Instance()) t->gameObject()->SetActive(false);
    }

  private:
    static inline Ref<T> instance_;
};
