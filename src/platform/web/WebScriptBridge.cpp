// SPDX-License-Identifier: MIT
#include "platform/web/WebScriptBridge.h"

#include <emscripten.h>

#include <deque>

namespace {
// Lines sent by the page wait in this queue, first in, first out: the exported C function appends,
// Next() takes from the front, and Resolve or Reject gives the line's id back to the page with the
// output or error text. The queue is built on first use, so it exists however early the page
// calls.
std::deque<WebScriptBridge::Line>& queue() {
    static std::deque<WebScriptBridge::Line> q;
    return q;
}
}  // namespace

// clang-format off
EM_JS(void, cp_bridge_settle, (int id, int ok, const char* text), {
    Module.clusterpopPage.settleCommand(id, ok !== 0, UTF8ToString(text));
});
EM_JS(void, cp_bridge_ready, (), { Module.clusterpopPage.markReady(); });
// clang-format on

// Called by window.clusterpop.command.
extern "C" EMSCRIPTEN_KEEPALIVE void clusterpop_command(int id, const char* line) {
    // A null pointer becomes an empty line, since a std::string must not be built from null.
    queue().push_back({id, line ? line : ""});
}

std::optional<WebScriptBridge::Line> WebScriptBridge::Next() {
    if (queue().empty()) return std::nullopt;
    Line l = std::move(queue().front());
    queue().pop_front();
    return l;
}

void WebScriptBridge::Resolve(int id, const std::string& output) {
    cp_bridge_settle(id, 1, output.c_str());
}

void WebScriptBridge::Reject(int id, const std::string& error) {
    cp_bridge_settle(id, 0, error.c_str());
}

void WebScriptBridge::MarkReady() {
    cp_bridge_ready();
}
