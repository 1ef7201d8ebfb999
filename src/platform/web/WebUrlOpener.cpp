// SPDX-License-Identifier: MIT
#include "platform/web/WebUrlOpener.h"

#include <emscripten.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/device/Device.h"

// clang-format off
EM_JS(int, cp_open_url, (const char* url), {
    var u = UTF8ToString(url);
    // Checked again here: only http and https ever reach the browser.
    var lower = u.slice(0, 8).toLowerCase();
    if (lower.indexOf("http:") !== 0 && lower.indexOf("https:") !== 0) return 0;
    try { window.open(u, "_blank", "noopener,noreferrer"); return 1; } catch (e) { return 0; }
});
// clang-format on

void WebUrlOpener::Install() {
    Device::SetUrlOpener([](const std::string& url) {
        if (cp_open_url(url.c_str())) return true;
        Log::Warning("the browser did not open '" + url + "'");
        return false;
    });
}
