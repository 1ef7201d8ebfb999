// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string_view>

// The keys the game listens to. A game pad's buttons arrive as the key they stand for (the
// d-pad as the arrows, A as Return, B as Escape, Start as P) and a phone's back button as
// Escape, so game code reads one kind of input whatever the device.
enum class Key { Left, Right, Up, Down, Return, Space, Escape, P, Num1, Num2, Num3, Num4 };

// By SDL's key names: "Left", "Right", "Up", "Down", "Return", "Space", "Escape", "P", "1" to
// "4". Nullopt for any other name.
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);
