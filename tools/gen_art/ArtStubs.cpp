/*
 * Adds no sprites; cannot be linked alongside ArtLogo.cpp, which also defines AddLogoSprite.
 */
#include "Art.h"
void AddEffectSprites(std::vector<SpriteDef>&) {}
void AddLogoSprite(std::vector<SpriteDef>&) {}
