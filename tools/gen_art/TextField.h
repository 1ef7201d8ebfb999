// SPDX-License-Identifier: MIT
#pragma once
// Signed distance field of a piece of text, rasterised from a TrueType font at several times
// the target size and measured with an exact Euclidean distance transform, so thick outlines,
// glows and gradients can be drawn from it like any other shape.
#include <string>
#include <vector>

#include "Raster.h"

class TextField {
  public:
    // `pixelHeight` is the font size at the target resolution; `pad` the largest distance
    // (target pixels) that will be asked for outside the ink. Throws on a missing font.
    TextField(const std::string& fontFile, int pixelHeight, const std::string& text, float pad,
              int oversample = 4);

    // Distance in target pixels at `p`, given relative to the ink's centre with y up.
    float operator()(V2 p) const;
    // The ink's extent (target pixels).
    float inkWidth() const { return inkW_; }
    float inkHeight() const { return inkH_; }

  private:
    int w_ = 0, h_ = 0, ss_ = 1;
    std::vector<float> d_;                               // signed distance, oversampled pixels
    float inkCx_ = 0, inkCy_ = 0, inkW_ = 0, inkH_ = 0;  // oversampled pixels, y down
};
