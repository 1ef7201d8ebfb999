// SPDX-License-Identifier: MIT
#pragma once

// The browser's side of ResourceGroups: the package of what the first menu does not need
// (page.js fetches it and writes its files under /assets) is announced as coming at start,
// asked for once the game draws, and followed every frame until it has arrived or failed.
class WebResourceGroups {
  public:
    // Before the scene loads: the later group is coming; retries go to the page.
    static void Expect();
    // Asks the page for the package (again, after a failure).
    static void Fetch();
    // Once a frame: the page's state into ResourceGroups.
    static void Poll();
};
