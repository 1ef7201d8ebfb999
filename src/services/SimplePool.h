// SPDX-License-Identifier: MIT
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
class Prefab;

// A registry of object pools, one per template, keyed by the template's instance id. Spawn
// hands out a queued instance (or makes one), Despawn deactivates and queues it again.
class SimplePool {
  public:
    static constexpr int DEFAULT_POOL_SIZE = 3;

    class Pool {
      public:
        Pool(std::shared_ptr<Prefab> prefab, int initialQty, GameObject* newParent);
        int StackCount() const { return static_cast<int>(_inactive.size()); }
        GameObject* Spawn(Vec3 pos, float rot);
        void Despawn(GameObject* obj);

        std::deque<Ref<GameObject>> _inactive;
        std::vector<Ref<GameObject>> _active;
        std::set<int> MemberIDs;

      private:
        int _nextId = 1;
        std::shared_ptr<Prefab> _prefab;
        Ref<GameObject> _newParent;
    };

    static void Init(const std::shared_ptr<Prefab>& prefab, int qty, GameObject* newParent);
    static std::vector<GameObject*> Preload(const std::shared_ptr<Prefab>& prefab, int qty,
                                            GameObject* newParent);
    static GameObject* Spawn(const std::shared_ptr<Prefab>& prefab, Vec3 pos, float rot);
    static GameObject* Spawn(const std::shared_ptr<Prefab>& prefab) { return Spawn(prefab, {}, 0); }
    template <class T>
    static T* Spawn(const std::shared_ptr<Prefab>& prefab, Vec3 pos = {}, float rot = 0) {
        GameObject* g = Spawn(prefab, pos, rot);
        return g ? g->template GetComponent<T>() : nullptr;
    }
    static void Despawn(GameObject* obj);
    static int GetStackCount(const std::shared_ptr<Prefab>& prefab);
    static void ClearPool();
    // Forgets every pool and the holder: a new world starts with an empty registry.
    static void Reset();

    static std::map<int, std::unique_ptr<Pool>>* _pools();

  private:
    static inline std::unique_ptr<std::map<int, std::unique_ptr<Pool>>> pools_;
    static inline Ref<GameObject> blockPools;
};
