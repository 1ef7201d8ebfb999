// SPDX-License-Identifier: MIT
#include "services/SimplePool.h"

#include "platform/core/ProcessState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/Prefab.h"

// Reuses deactivated instances of a prefab before making new ones. Spawn and Preload go through
// Init, which creates the registry and the prefab's pool on demand. Despawn has only the object to
// go by, so it searches the pools for the one that recorded its instance id.
CP_REGISTER_RESET(SimplePool, &SimplePool::Reset);

// Null until Init or GetStackCount first makes the registry, and again after Reset.
std::map<int, std::unique_ptr<SimplePool::Pool>>* SimplePool::_pools() {
    return pools_.get();
}

SimplePool::Pool::Pool(std::shared_ptr<Prefab> prefab, int, GameObject* newParent)
    : _prefab(std::move(prefab)), _newParent(newParent) {}

GameObject* SimplePool::Pool::Spawn(Vec3 pos, float rot) {
    while (!_inactive.empty()) {
        Ref<GameObject> front = _inactive.front();
        _inactive.pop_front();
        GameObject* g = front.get();
        if (!g) continue;  // destroyed while queued
        _active.push_back(front);
        g->setPosition(pos);
        g->setRotation(rot);
        g->SetActive(true);
        return g;
    }
    World& w = World::Get();
    // Placed at pos, then parented keeping its local values, so pos counts relative to the parent.
    GameObject* g = w.Instantiate(*_prefab, pos, rot, _newParent.get());
    // A prefab named "Block" gives "Block (1)", then "Block (2)"; a reused object keeps the name
    // it got here.
    g->setName(_prefab->name() + " (" + std::to_string(_nextId) + ")");
    ++_nextId;
    // This id is how SimplePool::Despawn recognises the object; without it the object would be
    // destroyed instead of queued.
    MemberIDs.insert(g->instanceId());
    return g;
}

void SimplePool::Pool::Despawn(GameObject* obj) {
    obj->SetActive(false);
    std::erase_if(_active, [obj](const Ref<GameObject>& r) { return r.get() == obj; });
    _inactive.push_back(Ref<GameObject>(obj));
}

void SimplePool::Init(const std::shared_ptr<Prefab>& prefab, int qty, GameObject* newParent) {
    if (!pools_) pools_ = std::make_unique<std::map<int, std::unique_ptr<Pool>>>();
    if (!prefab) return;
    auto& pools = *pools_;
    // The first call fixes the pool's parent. If a plain Spawn made the pool with none, a later
    // Preload does not change that.
    if (!pools.count(prefab->instanceId()))
        pools[prefab->instanceId()] = std::make_unique<Pool>(prefab, qty, newParent);
}

std::vector<GameObject*> SimplePool::Preload(const std::shared_ptr<Prefab>& prefab, int qty,
                                             GameObject* newParent) {
    if (!newParent) {
        if (!blockPools) blockPools = Ref<GameObject>(World::Get().CreateObject("ObjectPoolRoot"));
        newParent = blockPools.get();
    }
    Init(prefab, qty, newParent);
    std::vector<GameObject*> out;
    if (qty <= 0) return out;
    // All are spawned before any is despawned; otherwise each turn would take back the object just
    // queued, and a qty of 3 would leave one instance. Queued live objects count too: with 2
    // waiting, a qty of 3 makes one more.
    for (int i = 0; i < qty; ++i) out.push_back(Spawn(prefab, {}, 0));
    for (GameObject* g : out) Despawn(g);
    return out;
}

GameObject* SimplePool::Spawn(const std::shared_ptr<Prefab>& prefab, Vec3 pos, float rot) {
    Init(prefab, DEFAULT_POOL_SIZE, nullptr);
    if (!prefab) return nullptr;
    return (*pools_)[prefab->instanceId()]->Spawn(pos, rot);
}

void SimplePool::Despawn(GameObject* obj) {
    if (!obj) return;
    if (pools_) {
        for (auto& [id, pool] : *pools_)
            if (pool->MemberIDs.count(obj->instanceId())) {
                pool->Despawn(obj);
                return;
            }
    }
    Log::Info("Object '" + obj->name() + "' wasn't spawned from a pool. Destroying it instead.");
    obj->world().Destroy(obj);
}

int SimplePool::GetStackCount(const std::shared_ptr<Prefab>& prefab) {
    if (!pools_) pools_ = std::make_unique<std::map<int, std::unique_ptr<Pool>>>();
    if (!prefab) return 0;
    auto it = pools_->find(prefab->instanceId());
    return it == pools_->end() ? 0 : it->second->StackCount();
}

void SimplePool::ClearPool() {
    if (!pools_) return;
    for (auto& [id, pool] : *pools_) {
        for (auto& r : pool->_inactive)
            if (GameObject* g = r.get()) g->world().Destroy(g);
        for (auto& r : pool->_active)
            if (GameObject* g = r.get()) g->world().Destroy(g);
    }
    // The pools go but the holder object stays. The next Init builds a new pool, whose numbering
    // starts at 1 again.
    pools_->clear();
}

// Unlike ClearPool, this destroys no objects; it only lets go of the references to them.
void SimplePool::Reset() {
    pools_.reset();
    blockPools.reset();
}
