// SPDX-License-Identifier: MIT
#include "platform/web/WebResourceGroups.h"

#include <emscripten.h>

#include <string>

#include "platform/core/ResourceGroups.h"

// clang-format off
EM_JS(void, cp_later_fetch, (), {
    if (Module.clusterpopPage) Module.clusterpopPage.fetchLater();
});
// Reads 0 while the page has no `later` object, which Poll passes over.
EM_JS(int, cp_later_state, (), {
    var p = Module.clusterpopPage;
    return p && p.later ? p.later.state : 0;
});
// clang-format on

void WebResourceGroups::Expect() {
    ResourceGroups::Expect(ResourceGroups::kLater);
    // Requests for groups other than kLater are ignored here.
    ResourceGroups::SetFetch([](const std::string& group) {
        if (group == ResourceGroups::kLater) Fetch();
    });
}

void WebResourceGroups::Fetch() {
    cp_later_fetch();
}

void WebResourceGroups::Poll() {
    const char* g = ResourceGroups::kLater;
    // The page's state can read the same on many polls. The checks keep Arrive from being repeated
    // for a group that has arrived, and let Fail through only while the group is still coming.
    switch (cp_later_state()) {
        case 2:
            if (!ResourceGroups::Arrived(g)) ResourceGroups::Arrive(g);
            break;
        case 3:
            if (ResourceGroups::Of(g) == ResourceGroups::State::coming) ResourceGroups::Fail(g);
            break;
        default:
            break;
    }
}
