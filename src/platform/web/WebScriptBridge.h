// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>

// The page's window.clusterpop: `command(line)` hands one script line to the game and gets a
// Promise of its output; `ready` resolves once the first frame is drawn. This side queues the
// lines in arrival order and settles each Promise; what a line means is the script runner's.
class WebScriptBridge {
  public:
    struct Line {
        int id;
        std::string text;
    };
    // The next line that arrived, if any.
    static std::optional<Line> Next();
    static void Resolve(int id, const std::string& output);
    static void Reject(int id, const std::string& error);
    // Resolves window.clusterpop.ready.
    static void MarkReady();
};
