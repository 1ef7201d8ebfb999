#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The precompressed copies a static host sends instead of the files themselves:
//   node tools/web/compress.mjs SITE_DIR
// FILE.br (brotli, quality 11) and FILE.gz (gzip -9) beside every file of a kind that
// compresses (the page, scripts, WebAssembly, the resource package, the manifest), each kept
// only when it is smaller than the file. PNG pictures are compressed already and are left.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { promisify } from "node:util";

const brotli = promisify(zlib.brotliCompress);
const gzip = promisify(zlib.gzip);

export const compressible = /\.(html|js|mjs|css|wasm|data|json|webmanifest|svg|txt)$/;

// All files at once, on node's worker threads.
export async function compressSite(dir) {
  const names = fs.readdirSync(dir, { recursive: true }).map(String)
    .filter((n) => compressible.test(n) && fs.statSync(path.join(dir, n)).isFile());
  return Promise.all(names.map(async (name) => {
    const file = path.join(dir, name);
    const body = fs.readFileSync(file);
    const [br, gz] = await Promise.all([brotli(body, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length,
        [zlib.constants.BROTLI_PARAM_MODE]: /\.(wasm|data)$/.test(file)
          ? zlib.constants.BROTLI_MODE_GENERIC : zlib.constants.BROTLI_MODE_TEXT,
      },
    }), gzip(body, { level: 9 })]);
    for (const [suffix, data] of [[".br", br], [".gz", gz]]) {
      if (data.length < body.length) fs.writeFileSync(file + suffix, data);
      else fs.rmSync(file + suffix, { force: true });
    }
    return { file: name, bytes: body.length, br: br.length, gzip: gz.length };
  }));
}

if (process.argv[1] && path.resolve(process.argv[1]) === new URL(import.meta.url).pathname) {
  const dir = process.argv[2];
  if (!dir || !fs.existsSync(dir)) {
    console.error("usage: node tools/web/compress.mjs SITE_DIR");
    process.exit(2);
  }
  for (const f of await compressSite(dir))
    console.log(`  ${f.file.padEnd(32)} ${(f.bytes / 1e6).toFixed(3)} MB, brotli ${(f.br / 1e6).toFixed(3)} MB, gzip ${(f.gzip / 1e6).toFixed(3)} MB`);
}
