// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <vector>

#include "localisation/localizeBase.h"

class Sprite;

// Shows one sprite per language on the image of its object: entry i for the i-th language
// column of the table (entry 0 when the language has no entry), from creation on, and follows
// every language change. An unset entry leaves the image as it is.
class localizeSprite : public localizeBase {
    CP_COMPONENT(localizeSprite)
  public:
    int TotalSprite = 0;  // set in the templates for reference; nothing reads it
    std::vector<std::shared_ptr<Sprite>> key;

    void Awake() override;
    void _doLocalize() override;
    void doLocalize() override { _doLocalize(); }
    void TestLocalize(std::shared_ptr<Sprite> sprite);

    void Deserialize(const Json& j, LoadContext& ctx) override;
};
