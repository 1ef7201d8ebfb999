// SPDX-License-Identifier: MIT
#pragma once
#include <nlohmann/json.hpp>

#include "platform/scene/JsonFwd.h"
