// SPDX-License-Identifier: MIT
#include "platform/ui/Sprite.h"

// Builds built-in sprites without a file, which is what makes builtin() true.
std::shared_ptr<Sprite> Sprite::Builtin(const std::string& name) {
    int size = name == "white" ? 4 : 128;
    return std::make_shared<Sprite>("builtin:" + name, std::string(), size, size);
}
