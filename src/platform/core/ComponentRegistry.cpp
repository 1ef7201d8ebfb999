// SPDX-License-Identifier: MIT
#include "platform/core/ComponentRegistry.h"

#include <map>

#include "platform/core/Component.h"

namespace {
// Keeps one process-wide map from type name to factory, which Register fills and the other calls
// read. The map is a local static built on first use, so registrations run by static initialisers
// find it ready in whatever order they come.
std::map<std::string, ComponentRegistry::Factory>& table() {
    static std::map<std::string, ComponentRegistry::Factory> t;
    return t;
}
}  // namespace

bool ComponentRegistry::Register(const std::string& name, Factory factory) {
    // A name registered again replaces the earlier factory.
    table()[name] = std::move(factory);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = table().find(name);
    if (it == table().end()) return nullptr;
    return it->second();
}

bool ComponentRegistry::Has(const std::string& name) {
    return table().count(name) != 0;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, f] : table()) out.push_back(n);
    return out;
}
