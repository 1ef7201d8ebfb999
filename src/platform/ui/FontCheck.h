// SPDX-License-Identifier: MIT
#pragma once
#include <string>

// Whether a file named as the game's font (--font) can be one: it must be a regular, readable
// file that starts like a TrueType or OpenType font. Checked before any window opens, in every
// mode, so a folder or a device is named as what it is instead of as a missing file.
class FontCheck {
  public:
    // Empty when the file may be a font, else what is wrong with it ("is a folder", ...).
    static std::string Problem(const std::string& path);
};
