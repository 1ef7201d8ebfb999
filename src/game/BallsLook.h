// SPDX-License-Identifier: MIT
#pragma once
#include <memory>

class Sprite;
class Prefab;

// The look of one ball colour: its picture and its pop effect template.
struct BallsLook {
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Prefab> explosion;
};
