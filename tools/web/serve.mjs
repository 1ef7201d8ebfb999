// SPDX-License-Identifier: MIT
// A static server for the web site: node tools/web/serve.mjs SITE_DIR [PORT] [HOST]
// Prints the address it listens on. Used by `make web-serve` and by the browser tests.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";
import os from "node:os";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".json": "application/json",
};

export function serve(dir, port = 0, host = "127.0.0.1") {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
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
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, { "content-type": "text/plain" }).end("not found");
        return;
      }
      res.writeHead(200, {
        "content-type": types[path.extname(file)] || "application/octet-stream",
        "cache-control": "no-cache",
      });
      res.end(body);
    });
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
