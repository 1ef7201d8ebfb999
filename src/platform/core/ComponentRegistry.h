// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Component;

// Component types by name: the template loader creates components from it and the class
// lookup by name of the utilities searches it.
class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(const std::string& name, Factory factory);
    static std::unique_ptr<Component> Create(const std::string& name);  // null when unknown
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
};

// Put once in the .cpp of each concrete component type.
#define REGISTER_COMPONENT(T)                                            \
    static const bool cp_registered_##T = ::ComponentRegistry::Register( \
        T::kTypeName, [] { return std::unique_ptr<Component>(new T()); })
