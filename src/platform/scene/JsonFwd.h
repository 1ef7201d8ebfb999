// SPDX-License-Identifier: MIT
#pragma once
// The JSON type by name only. Headers that merely pass JSON along include this; the full
// library (tens of thousands of lines) is included only where JSON is read or written.
#include <nlohmann/json_fwd.hpp>

using Json = nlohmann::json;
