// SPDX-License-Identifier: MIT
#include "platform/ui/Material.h"

// Parameters that were never set read as zero, without being added to the map; HasFloat tells an
// unset float from a stored 0.
float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

Vec4 Material::GetVector(const std::string& name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vec4{} : it->second;
}
