// SPDX-License-Identifier: MIT
#include "platform/core/Object.h"

#include <array>
#include <memory>
#include <vector>

namespace {
// Live objects by id, in pages of slots: ids only grow and are never reused, so a lookup (every
// handle's, every component's each frame) is two array reads instead of a hash search, and a
// page whose objects are all gone is freed, so memory follows the live objects, not every id
// ever handed out.
struct Registry {
    static constexpr int kPageBits = 10;
    static constexpr int kPageSize = 1 << kPageBits;
    struct Page {
        std::array<Object*, kPageSize> slots{};
        int live = 0;
    };
    std::vector<std::unique_ptr<Page>> pages;  // by id >> kPageBits
    int live = 0;
};

// Never destroyed: an object freed late at exit must still find it.
Registry& registry() {
    static auto* r = new Registry();
    return *r;
}
int nextId = 1;
}  // namespace

Object::Object() : id_(nextId++) {
    Registry& r = registry();
    size_t page = static_cast<size_t>(id_) >> Registry::kPageBits;
    if (page >= r.pages.size()) r.pages.resize(page + 1);
    auto& p = r.pages[page];
    if (!p) p = std::make_unique<Registry::Page>();
    p->slots[id_ & (Registry::kPageSize - 1)] = this;
    ++p->live;
    ++r.live;
    // The page being filled is kept while it empties (objects made and freed one after the
    // other would make and free it each time); once ids have moved on, an empty one goes.
    if (page > 0 && r.pages[page - 1] && r.pages[page - 1]->live == 0) r.pages[page - 1].reset();
}
Object::Object(const Object&) : Object() {}
Object::~Object() {
    Registry& r = registry();
    size_t page = static_cast<size_t>(id_) >> Registry::kPageBits;
    auto& p = r.pages[page];
    p->slots[id_ & (Registry::kPageSize - 1)] = nullptr;
    --r.live;
    bool filling = page == static_cast<size_t>(nextId) >> Registry::kPageBits;
    if (--p->live == 0 && !filling) p.reset();
}

Object* Object::FindById(int id) {
    if (id <= 0) return nullptr;
    const Registry& r = registry();
    size_t page = static_cast<size_t>(id) >> Registry::kPageBits;
    if (page >= r.pages.size() || !r.pages[page]) return nullptr;
    return r.pages[page]->slots[id & (Registry::kPageSize - 1)];
}

int Object::LiveCount() {
    return registry().live;
}
