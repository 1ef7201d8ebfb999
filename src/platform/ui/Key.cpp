// SPDX-License-Identifier: MIT
#include "platform/ui/Key.h"

#include <array>
#include <utility>

namespace {
// One table serves both lookups, scanned from the top. A new key needs a row here and a larger
// array size; without a row, KeyFromName cannot return it and KeyName gives an empty string.
constexpr std::array<std::pair<Key, const char*>, 12> kNames{{
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Return, "Return"},
    {Key::Space, "Space"},
    {Key::Escape, "Escape"},
    {Key::P, "P"},
    {Key::Num1, "1"},
    {Key::Num2, "2"},
    {Key::Num3, "3"},
    {Key::Num4, "4"},
}};
}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    for (auto& [key, n] : kNames)
        if (name == n) return key;
    return std::nullopt;
}

const char* KeyName(Key key) {
    for (auto& [k, n] : kNames)
        if (k == key) return n;
    return "";
}
