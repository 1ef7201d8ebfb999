#include "platform/core/Object.h"

#include <unordered_map>

namespace {
std::unordered_map<int, Object*>& registry() {
    static std::unordered_map<int, Object*> r;
    return r;
}
int nextId = 1;
}  // namespace

Object::Object() : id_(nextId++) {
    registry()[id_] = this;
}
Object::Object(const Object&) : Object() {}
Object::~Object() {
    registry().erase(id_);
}

Object* Object::FindById(int id) {
    auto& r = registry();
    auto it = r.find(id);
    return it == r.end() ? nullptr : it->second;
}

int Object::LiveCount() {
    return static_cast<int>(registry().size());
}
