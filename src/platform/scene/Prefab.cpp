// SPDX-License-Identifier: MIT
#include "platform/scene/Prefab.h"

#include "platform/scene/Json.h"

// Keeps a parsed template tree and its resource path unchanged, reading the name from the root
// node on request.
Prefab::Prefab(std::string resourcePath, Json root)
    : path_(std::move(resourcePath)), root_(std::make_unique<const Json>(std::move(root))) {}

Prefab::~Prefab() = default;

std::string Prefab::name() const {
    return root_->value("name", std::string("Object"));
}
