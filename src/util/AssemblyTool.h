// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <optional>
#include <string>

class Component;

// Finds a class by its name. The game's classes that can be named at run time are the
// component types, which register themselves by name in the engine's component registry; that
// registry is the one code module searched.
class AssemblyTool {
  public:
    // What a search finds: the class's name and a way to make one.
    struct Type {
        std::string name;
        std::unique_ptr<Component> Create() const;
        bool operator==(const Type&) const = default;
    };

    // The type registered under exactly `className`, or none.
    static std::optional<Type> SearchType(const std::string& className);
};
