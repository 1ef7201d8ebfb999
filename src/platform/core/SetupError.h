// SPDX-License-Identifier: MIT
#pragma once
#include <stdexcept>
#include <string>

// The scene lacks a piece the game needs (a panel, the game configuration, the UI utility).
// The frame loop reports it as an error naming the scene and the piece, and the game goes on.
class SetupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
    // "the scene 'Scenes/Main' has no GameManager"
    static SetupError Missing(const std::string& piece);
};
