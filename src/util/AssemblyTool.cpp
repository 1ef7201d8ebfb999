// SPDX-License-Identifier: MIT
#include "util/AssemblyTool.h"

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

// Makes components from class names: SearchType gives a Type only for a registered name, and
// Create later passes that name to the registry.
std::unique_ptr<Component> AssemblyTool::Type::Create() const {
    return ComponentRegistry::Create(name);
}

std::optional<AssemblyTool::Type> AssemblyTool::SearchType(const std::string& className) {
    if (className.empty() || !ComponentRegistry::Has(className)) return std::nullopt;
    return Type{className};
}
