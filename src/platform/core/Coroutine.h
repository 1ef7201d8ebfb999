// SPDX-License-Identifier: MIT
#pragma once
// The coroutine library under one name. Emscripten's libc++ 13 still keeps it under
// std::experimental; every other toolchain we build with has <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
