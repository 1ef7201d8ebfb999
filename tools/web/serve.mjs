// SPDX-License-Identifier: MIT
// A static server for the web site: node tools/web/serve.mjs SITE_DIR [PORT] [HOST]
// Prints the address it listens on. Used by `make web-serve`, the browser tests and the
// benchmarks; it sends what any good static host would, so the figures measured against it
// hold on a real one:
// - the brotli or gzip copy made at build time (FILE.br, FILE.gz) when the browser accepts it;
// - file names with a content hash (clusterpop.0123456789ab.wasm) cached for a year as
//   immutable, everything else (the page, the service worker, the manifest) revalidated each
//   time through its ETag;
// - byte ranges of files sent as they are (the music is fetched that way by media elements).
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import os from "node:os";

export const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".json": "application/json",
  ".wav": "audio/wav", ".txt": "text/plain; charset=utf-8", ".svg": "image/svg+xml",
};

// A content hash in the name: the file under that name never changes.
export const hashedName = /\.[0-9a-f]{12,}\.[a-z0-9]+$/;

// The codings the request accepts, by q-value ("br;q=0" refuses brotli).
function accepted(header) {
  const out = new Map();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    if (!name) continue;
    let q = 1;
    for (const p of params) {
      const [k, v] = p.trim().split("=");
      if (k === "q") q = Number(v);
    }
    out.set(name, Number.isFinite(q) ? q : 0);
  }
  const ok = (c) => (out.has(c) ? out.get(c) > 0 : out.has("*") && out.get("*") > 0);
  return { br: ok("br"), gzip: ok("gzip") };
}

// One byte range of a file of `size` bytes from a Range header: {start, end} (inclusive),
// "unsatisfiable", or null to send the whole file (no header, several ranges, not bytes).
export function parseRange(header, size) {
  const m = /^bytes=(\d*)-(\d*)$/.exec(String(header || "").trim());
  if (!m || (m[1] === "" && m[2] === "")) return null;
  let start, end;
  if (m[1] === "") {
    // The last N bytes.
    const n = Number(m[2]);
    if (n === 0) return "unsatisfiable";
    start = Math.max(0, size - n);
    end = size - 1;
  } else {
    start = Number(m[1]);
    end = m[2] === "" ? size - 1 : Math.min(Number(m[2]), size - 1);
    if (m[2] !== "" && Number(m[2]) < start) return null;  // malformed: the whole file
  }
  if (start >= size || end < start) return "unsatisfiable";
  return { start, end };
}

function stat(file) {
  try {
    const s = fs.statSync(file);
    return s.isFile() ? s : null;
  } catch {
    return null;
  }
}

export function serve(dir, port = 0, host = "127.0.0.1") {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { allow: "GET, HEAD" }).end();
      return;
    }
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, "http://x").pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.resolve(root, "." + rel);
    // Nothing outside the site folder is served.
    if (rel.includes("\0") || (file !== root && !file.startsWith(root + path.sep))) {
      res.writeHead(403).end();
      return;
    }
    const plain = stat(file);
    if (!plain) {
      res.writeHead(404, { "content-type": "text/plain; charset=utf-8" }).end("not found");
      return;
    }
    const ext = path.extname(file);
    const headers = {
      "content-type": types[ext] || "application/octet-stream",
      "x-content-type-options": "nosniff",
      "cache-control": hashedName.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
    };
    // The precompressed copy, when there is one and the browser takes it.
    let body = file, size = plain.size, mtime = plain.mtimeMs, coding = "";
    const want = accepted(req.headers["accept-encoding"]);
    for (const [c, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      const s = want[c] && stat(file + suffix);
      if (s) {
        body = file + suffix;
        size = s.size;
        mtime = s.mtimeMs;
        coding = c;
        break;
      }
    }
    const hasCopies = stat(file + ".br") || stat(file + ".gz");
    if (hasCopies) headers.vary = "Accept-Encoding";
    if (coding) headers["content-encoding"] = coding;
    // One tag per file version and coding: a 304 never hands over the other coding.
    const etag = `"${size.toString(16)}-${Math.floor(mtime).toString(16)}${coding ? "-" + coding : ""}"`;
    headers.etag = etag;
    headers["last-modified"] = new Date(Math.floor(mtime / 1000) * 1000).toUTCString();

    const inm = req.headers["if-none-match"];
    if (inm && inm.split(",").some((t) => t.trim().replace(/^W\//, "") === etag || t.trim() === "*")) {
      res.writeHead(304, headers).end();
      return;
    }
    // Ranges only of the bytes as stored: a range of a compressed copy would mean nothing to a
    // client that asked for the file.
    let range = null;
    if (!coding) {
      headers["accept-ranges"] = "bytes";
      const ifRange = req.headers["if-range"];
      if (!ifRange || ifRange === etag) range = parseRange(req.headers.range, size);
    }
    if (range === "unsatisfiable") {
      headers["content-range"] = `bytes */${size}`;
      delete headers["content-type"];
      res.writeHead(416, headers).end();
      return;
    }
    let status = 200, opts = {};
    if (range) {
      status = 206;
      opts = { start: range.start, end: range.end };
      headers["content-range"] = `bytes ${range.start}-${range.end}/${size}`;
      size = range.end - range.start + 1;
    }
    headers["content-length"] = size;
    res.writeHead(status, headers);
    if (req.method === "HEAD") {
      res.end();
      return;
    }
    const stream = fs.createReadStream(body, opts);
    stream.on("error", () => res.destroy());
    stream.pipe(res);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === new URL(import.meta.url).pathname) {
  const [dir = "build-web/site", port = "8080", host = "0.0.0.0"] = process.argv.slice(2);
  if (!fs.existsSync(path.join(dir, "index.html"))) {
    console.error(`no site in ${dir}: run make web first`);
    process.exit(1);
  }
  const server = await serve(dir, Number(port), host);
  const p = server.address().port;
  console.log(`ClusterPop is served at http://localhost:${p}/`);
  if (host === "0.0.0.0") {
    for (const list of Object.values(os.networkInterfaces()))
      for (const a of list || [])
        if (a.family === "IPv4" && !a.internal)
          console.log(`  on a phone on the same network: http://${a.address}:${p}/`);
  }
  console.log("Stop it with Ctrl-C.");
}
