// SPDX-License-Identifier: MIT
// The site's server behaves as the static host the README asks for: precompressed copies by
// Accept-Encoding, the WebAssembly type, immutable caching of hashed names and revalidation of
// the rest, byte ranges, and nothing outside the site folder. A small site of its own, so a
// fault shows on exact bytes.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { serve, parseRange } from "../../tools/web/serve.mjs";
import { compressSite } from "../../tools/web/compress.mjs";

let dir, server, base;
const program = Buffer.from("var x = 1;\n".repeat(2000));
const wasm = Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(5000, 7)]);
const audio = Buffer.from(Array.from({ length: 1000 }, (_, i) => (i * 37) & 255));

before(async () => {
  dir = fs.mkdtempSync(path.join(os.tmpdir(), "clusterpop-serve-"));
  fs.writeFileSync(path.join(dir, "index.html"), "<!doctype html><title>t</title>" + "<p>x</p>".repeat(300));
  fs.writeFileSync(path.join(dir, "sw.js"), "self.addEventListener('fetch', () => {});\n".repeat(50));
  fs.writeFileSync(path.join(dir, "clusterpop.0123456789ab.js"), program);
  fs.writeFileSync(path.join(dir, "clusterpop.0123456789ab.wasm"), wasm);
  fs.writeFileSync(path.join(dir, "bgm.0123456789ab.wav"), audio);
  fs.writeFileSync(path.join(dir, "manifest.webmanifest"), JSON.stringify({ name: "x".repeat(400) }));
  await compressSite(dir);
  fs.writeFileSync(path.join(os.tmpdir(), "clusterpop-serve-outside.txt"), "secret");
  server = await serve(dir, 0, "127.0.0.1");
  base = `http://127.0.0.1:${server.address().port}`;
});
after(() => {
  server && server.close();
  fs.rmSync(dir, { recursive: true, force: true });
  fs.rmSync(path.join(os.tmpdir(), "clusterpop-serve-outside.txt"), { force: true });
});

// fetch() would decode the body itself: the bytes as sent are what is checked here.
async function get(p, headers = {}, method = "GET") {
  const { default: http } = await import("node:http");
  return new Promise((resolve, reject) => {
    const req = http.request(base + p, { method, headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on("error", reject);
    req.end();
  });
}

test("the copy the browser accepts is sent, and it holds the file's bytes", async () => {
  const file = "/clusterpop.0123456789ab.js";
  const cases = [
    ["gzip, deflate, br, zstd", "br", (b) => zlib.brotliDecompressSync(b)],
    ["gzip, deflate", "gzip", (b) => zlib.gunzipSync(b)],
    ["br;q=0, gzip", "gzip", (b) => zlib.gunzipSync(b)],
    ["*", "br", (b) => zlib.brotliDecompressSync(b)],
    ["identity", undefined, (b) => b],
    [undefined, undefined, (b) => b],
  ];
  for (const [accept, coding, decode] of cases) {
    const r = await get(file, accept ? { "accept-encoding": accept } : {});
    assert.equal(r.status, 200, String(accept));
    assert.equal(r.headers["content-encoding"], coding, `Accept-Encoding: ${accept}`);
    assert.equal(r.headers.vary, "Accept-Encoding");
    assert.equal(Number(r.headers["content-length"]), r.body.length);
    assert.ok(r.body.length < program.length || !coding, "the compressed copy is smaller");
    assert.deepEqual(decode(r.body), program, `Accept-Encoding: ${accept}`);
  }
});

test("types: WebAssembly, the page, scripts, the manifest, audio", async () => {
  for (const [p, type] of [
    ["/clusterpop.0123456789ab.wasm", "application/wasm"],
    ["/", "text/html; charset=utf-8"],
    ["/sw.js", "text/javascript; charset=utf-8"],
    ["/manifest.webmanifest", "application/manifest+json"],
    ["/bgm.0123456789ab.wav", "audio/wav"],
  ]) {
    const r = await get(p, { "accept-encoding": "br" });
    assert.equal(r.status, 200, p);
    assert.equal(r.headers["content-type"], type, p);
    assert.equal(r.headers["x-content-type-options"], "nosniff", p);
  }
});

test("hashed names are cached for good; the page and the service worker revalidate by ETag", async () => {
  for (const p of ["/clusterpop.0123456789ab.wasm", "/clusterpop.0123456789ab.js", "/bgm.0123456789ab.wav"])
    assert.equal((await get(p)).headers["cache-control"], "public, max-age=31536000, immutable", p);
  for (const p of ["/", "/index.html", "/sw.js", "/manifest.webmanifest"]) {
    const first = await get(p, { "accept-encoding": "gzip" });
    assert.equal(first.headers["cache-control"], "no-cache", p);
    assert.ok(first.headers.etag, p);
    const again = await get(p, { "accept-encoding": "gzip", "if-none-match": first.headers.etag });
    assert.equal(again.status, 304, p);
    assert.equal(again.body.length, 0, p);
    // Another coding is another representation: its tag differs, so no 304 hands the gzip
    // copy's validator to a brotli body.
    const other = await get(p, { "accept-encoding": "br", "if-none-match": first.headers.etag });
    assert.equal(other.status, 200, p);
    assert.notEqual(other.headers.etag, first.headers.etag, p);
  }
});

test("ranges of a file sent as it is", async () => {
  const p = "/bgm.0123456789ab.wav";
  const full = await get(p);
  assert.equal(full.headers["accept-ranges"], "bytes");
  for (const [range, start, end] of [
    ["bytes=0-99", 0, 99],
    ["bytes=100-", 100, 999],
    ["bytes=-10", 990, 999],
    ["bytes=900-5000", 900, 999],
    ["bytes=999-999", 999, 999],
  ]) {
    const r = await get(p, { range });
    assert.equal(r.status, 206, range);
    assert.equal(r.headers["content-range"], `bytes ${start}-${end}/1000`, range);
    assert.deepEqual(r.body, audio.subarray(start, end + 1), range);
  }
  for (const range of ["bytes=1000-", "bytes=5000-6000", "bytes=-0"]) {
    const r = await get(p, { range });
    assert.equal(r.status, 416, range);
    assert.equal(r.headers["content-range"], "bytes */1000", range);
  }
  // Not one byte range, or a stale If-Range: the whole file.
  for (const headers of [{ range: "bytes=0-1,5-6" }, { range: "items=0-1" }, { range: "bytes=9-3" },
    { range: "bytes=0-1", "if-range": '"stale"' }]) {
    const r = await get(p, headers);
    assert.equal(r.status, 200, JSON.stringify(headers));
    assert.deepEqual(r.body, audio);
  }
  const fresh = await get(p, { range: "bytes=0-1", "if-range": full.headers.etag });
  assert.equal(fresh.status, 206);
  // A compressed copy has no ranges of its own: the whole copy is sent.
  const packed = await get("/clusterpop.0123456789ab.js", { range: "bytes=0-9", "accept-encoding": "gzip" });
  assert.equal(packed.status, 200);
  assert.deepEqual(zlib.gunzipSync(packed.body), program);
  assert.deepEqual(parseRange("bytes=5-", 0), "unsatisfiable");
});

test("HEAD, other methods, missing files and paths out of the folder", async () => {
  const head = await get("/clusterpop.0123456789ab.wasm", {}, "HEAD");
  assert.equal(head.status, 200);
  assert.equal(Number(head.headers["content-length"]), wasm.length);
  assert.equal(head.body.length, 0);
  const post = await get("/", {}, "POST");
  assert.equal(post.status, 405);
  assert.equal(post.headers.allow, "GET, HEAD");
  assert.equal((await get("/nothing.js")).status, 404);
  for (const p of ["/../clusterpop-serve-outside.txt", "/%2e%2e/clusterpop-serve-outside.txt",
    "/..%2fclusterpop-serve-outside.txt", "/%00"]) {
    const r = await get(p);
    assert.ok(r.status === 403 || r.status === 404, `${p}: ${r.status}`);
    assert.ok(!r.body.toString().includes("secret"), p);
  }
  assert.equal((await get("/%E0%A4%A")).status, 400);
});
