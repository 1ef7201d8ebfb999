#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Assembles the web site from the linked program:
#   tools/web/make-site.sh GAME_BUILD_DIR SITE_DIR
# index.html, the program (.js, .wasm) and its resource package (.data), a web app manifest,
# icons drawn from the game's own generated sprites, and a service worker that keeps the site
# for the next visit (its cache is named after the content, so a new build replaces it).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
game="$1"
site="$2"
theme="#000000"  # the bars beside the letterboxed canvas
sky="#161a3d"    # the night sky of the board, behind the icons
sprites="$game/packed/assets/Sprites/gen"  # the generated sprites, as packed for the site
tmp="$site.tmp"
rm -rf "$tmp"
mkdir -p "$tmp"
for f in clusterpop.js clusterpop.wasm clusterpop.data; do cp "$game/$f" "$tmp/"; done
sed "s/@THEME@/$theme/g" "$root/web/index.html" >"$tmp/index.html"

# Icons: a cluster of the game's balls on the night sky; the maskable safe zone is the middle
# 80 %, which the cluster stays inside.
for size in 192 512; do
    b=$((size * 30 / 100))
    c=$((size / 2))
    convert -size "${size}x${size}" "xc:$sky" \
        \( "$sprites/ball_red.png" -resize "${b}x${b}" \) -geometry "+$((c - b))+$((c - b))" -composite \
        \( "$sprites/ball_blue.png" -resize "${b}x${b}" \) -geometry "+$((c))+$((c - b))" -composite \
        \( "$sprites/ball_yellow.png" -resize "${b}x${b}" \) -geometry "+$((c - b))+$((c))" -composite \
        \( "$sprites/ball_green.png" -resize "${b}x${b}" \) -geometry "+$((c))+$((c))" -composite \
        -strip "PNG8:$tmp/icon-$size.png" 2>/dev/null ||
        convert -size "${size}x${size}" "xc:$sky" "$tmp/icon-$size.png"
done

cat >"$tmp/manifest.webmanifest" <<JSON
{
  "name": "ClusterPop",
  "short_name": "ClusterPop",
  "description": "Pop clusters of coloured balls.",
  "start_url": "./",
  "scope": "./",
  "display": "standalone",
  "orientation": "portrait",
  "background_color": "$theme",
  "theme_color": "$theme",
  "icons": [
    { "src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any maskable" },
    { "src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any maskable" }
  ]
}
JSON

version="$(cat "$tmp"/clusterpop.* "$tmp/index.html" | sha256sum | cut -c1-12)"
files='"./", "index.html", "clusterpop.js", "clusterpop.wasm", "clusterpop.data", "manifest.webmanifest", "icon-192.png", "icon-512.png"'
cat >"$tmp/sw.js" <<JS
// Keeps the site for the next visit: served from the cache first, filled on install.
var CACHE = "clusterpop-$version";
var FILES = [$files];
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
      return hit || fetch(e.request);
    });
  }));
});
JS
rm -rf "$site"
mv "$tmp" "$site"
