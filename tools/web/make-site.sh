#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Assembles the web site from the linked program:
#   tools/web/make-site.sh GAME_BUILD_DIR SITE_DIR
# index.html, the program (.js, .wasm) and its resource package (.data) under names that carry
# a hash of their content (a host may cache them for good), a web app manifest, icons drawn
# from the game's own generated sprites, a service worker that keeps the site for the next
# visit (its cache is named after the content, so a new build replaces it), and brotli and gzip
# copies of what compresses, for the host to send as they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
game="$1"
site="$2"
# The loading screen's sky: the page, the bars beside the letterboxed canvas, the browser's
# bar, the installed app's splash and the icons' background are all this colour.
theme="#0b1030"
sprites="$game/packed/assets/Sprites/gen"  # the generated sprites, as packed for the site
description="Pop clusters of coloured balls: tap a group of two or more of one colour, reach the level's goal, play on through the levels or in Tumble, a jar of falling balls."
tmp="$site.tmp"
rm -rf "$tmp"
mkdir -p "$tmp"

hashed() {  # NAME: copies the built file under NAME's stem, its hash and NAME's extension
    local h
    h="$(sha256sum "$game/$1" | cut -c1-12)"
    cp "$game/$1" "$tmp/${1%.*}.$h.${1##*.}"
    echo "${1%.*}.$h.${1##*.}"
}
js="$(hashed clusterpop.js)"
wasm="$(hashed clusterpop.wasm)"
data="$(hashed clusterpop.data)"
# What the first menu does not need, fetched once it is up (tools/web/split-later.py).
later="$(game="$game/packed" hashed clusterpop-later.data)"
# The page's placeholders; the loading text comes from the game's own language table.
THEME="$theme" JS="$js" WASM="$wasm" DATA="$data" LATER="$later" DESCRIPTION="$description" FILES_DIR="$tmp" \
    /usr/bin/python3 - "$root/assets/langs.csv" "$root/web/index.html" >"$tmp/index.html" <<'PY'
import csv, html, json, os, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = {r["key"]: r for r in csv.DictReader(f)}
def text(key):  # the page's texts, by the visitor's language
    row = rows.get(key)
    return {"en": row["english"], "ms": row["malay"], "fil": row["filipino"]} if row else {}
loading = text("loading")
files = {"clusterpop.wasm": os.environ["WASM"], "clusterpop.data": os.environ["DATA"]}
# The loading bar counts the bytes of these as they arrive.
sizes = {k: os.path.getsize(os.path.join(os.environ["FILES_DIR"], v)) for k, v in files.items()}
files["clusterpop-later.data"] = os.environ["LATER"]
page = open(sys.argv[2], encoding="utf-8").read()
for key, value in {"@THEME@": os.environ["THEME"], "@JS@": os.environ["JS"],
                   "@WASM@": os.environ["WASM"], "@DATA@": os.environ["DATA"],
                   "@DESCRIPTION@": html.escape(os.environ["DESCRIPTION"]),
                   "@FILES@": json.dumps(files), "@SIZES@": json.dumps(sizes),
                   "@LOADING@": json.dumps(loading).replace("</", "<\\/"),
                   "@OLD_BROWSER@": json.dumps(text("web_old_browser")).replace("</", "<\\/")}.items():
    page = page.replace(key, value)
sys.stdout.write(page)
PY

# Icons: a cluster of the game's balls on the sky. The maskable one keeps the cluster inside
# the middle 80 % (the circle every mask leaves), its background filling the rest. A palette
# of 255 colours without dithering keeps the background exactly the manifest's colour (the
# default palette moved it to #000024).
icon() {  # SIZE BALL_PERCENT FILE
    local size="$1" b=$(($1 * $2 / 100)) c=$(($1 / 2))
    convert -size "${size}x${size}" "xc:$theme" \
        \( "$sprites/ball_red.png" -resize "${b}x${b}" \) -geometry "+$((c - b))+$((c - b))" -composite \
        \( "$sprites/ball_blue.png" -resize "${b}x${b}" \) -geometry "+$((c))+$((c - b))" -composite \
        \( "$sprites/ball_yellow.png" -resize "${b}x${b}" \) -geometry "+$((c - b))+$((c))" -composite \
        \( "$sprites/ball_green.png" -resize "${b}x${b}" \) -geometry "+$((c))+$((c))" -composite \
        +dither -colors 255 -strip "PNG8:$tmp/$3" 2>/dev/null ||
        convert -size "${size}x${size}" "xc:$theme" "$tmp/$3"
}
icon 192 40 icon-192.png
icon 512 40 icon-512.png
icon 512 28 icon-maskable-512.png

cat >"$tmp/manifest.webmanifest" <<JSON
{
  "id": "clusterpop",
  "name": "ClusterPop",
  "short_name": "ClusterPop",
  "description": "$description",
  "lang": "en",
  "categories": ["games"],
  "start_url": "./",
  "scope": "./",
  "display": "standalone",
  "orientation": "portrait",
  "background_color": "$theme",
  "theme_color": "$theme",
  "icons": [
    { "src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any" },
    { "src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any" },
    { "src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable" }
  ],
  "screenshots": [
    { "src": "screenshot-narrow.png", "sizes": "780x1688", "type": "image/png", "form_factor": "narrow", "label": "The main menu on a phone" },
    { "src": "screenshot-wide.png", "sizes": "1280x720", "type": "image/png", "form_factor": "wide", "label": "A level on a wide screen" }
  ]
}
JSON

version="$(cat "$tmp"/clusterpop.* "$tmp"/clusterpop-later.* "$tmp/index.html" | sha256sum | cut -c1-12)"
files="\"./\", \"index.html\", \"$js\", \"$wasm\", \"$data\", \"manifest.webmanifest\", \"icon-192.png\""
# The package fetched after the first menu is not fetched again on install (the page is
# downloading it then): it is kept as it passes through, or when the page says it has it.
cat >"$tmp/sw.js" <<JS
// Keeps the site for the next visit: served from the cache first, filled on install.
var CACHE = "clusterpop-$version";
var FILES = [$files];
var LATER = ["$later"];
function later(url) {
  var name = new URL(url, self.location.href).pathname.split("/").pop();
  return LATER.indexOf(name) >= 0;
}
self.addEventListener("install", function (e) {
  e.waitUntil(caches.open(CACHE).then(function (c) { return c.addAll(FILES); }).then(function () {
    return self.skipWaiting();
  }));
});
self.addEventListener("activate", function (e) {
  e.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k !== CACHE; }).map(function (k) {
      return caches.delete(k);
    }));
  }).then(function () { return self.clients.claim(); }));
});
self.addEventListener("fetch", function (e) {
  if (e.request.method !== "GET") return;
  e.respondWith(caches.open(CACHE).then(function (c) {
    return c.match(e.request, { ignoreSearch: true }).then(function (hit) {
      if (hit) return hit;
      return fetch(e.request).then(function (r) {
        if (r.ok && later(e.request.url)) c.put(e.request, r.clone());
        return r;
      });
    });
  }));
});
// The page has the package: a copy from the browser's cache, not a second download.
self.addEventListener("message", function (e) {
  var url = e.data && e.data.keep;
  if (typeof url !== "string" || !later(url)) return;
  e.waitUntil(caches.open(CACHE).then(function (c) {
    return c.match(url).then(function (hit) { return hit || c.add(url); });
  }).catch(function () {}));
});
JS
node "$root/tools/web/compress.mjs" "$tmp" >/dev/null
rm -rf "$site"
mv "$tmp" "$site"
