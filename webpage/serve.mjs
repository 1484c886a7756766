// A small static server for the web build, on 127.0.0.1 only.
//
//   node webpage/serve.mjs SITE_DIR [PORT]     (PORT 0 picks a free one)
//
// It prints "serving http://127.0.0.1:PORT/" once it listens. Files go out gzip-compressed when
// the browser accepts it (compressed once, kept in memory), with the wasm MIME type that the
// browser's streaming compilation needs.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { gzipSync } from "node:zlib";

const [site, portArg] = process.argv.slice(2);
if (!site) {
  console.error("usage: node serve.mjs SITE_DIR [PORT]");
  process.exit(2);
}
const root = normalize(site).replace(/[/\\]+$/, "");
const port = portArg === undefined ? 8080 : Number(portArg);

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
  ".ico": "image/x-icon",
};

const cache = new Map(); // path -> { mtimeMs, raw, gz }

async function load(path) {
  const st = await stat(path);
  if (!st.isFile()) return null;
  const hit = cache.get(path);
  if (hit && hit.mtimeMs === st.mtimeMs) return hit;
  const raw = await readFile(path);
  const entry = { mtimeMs: st.mtimeMs, raw, gz: gzipSync(raw, { level: 9 }) };
  cache.set(path, entry);
  return entry;
}

const server = createServer(async (req, res) => {
  try {
    let url = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    if (url.endsWith("/")) url += "index.html";
    const path = normalize(join(root, url));
    if (path !== root && !path.startsWith(root + sep)) {
      res.writeHead(403).end();
      return;
    }
    const file = await load(path).catch(() => null);
    if (!file) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const gzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    const body = gzip ? file.gz : file.raw;
    const headers = {
      "Content-Type": TYPES[extname(path)] || "application/octet-stream",
      "Content-Length": body.length,
      "Cache-Control": "no-cache",
      Vary: "Accept-Encoding",
    };
    if (gzip) headers["Content-Encoding"] = "gzip";
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  } catch (err) {
    res.writeHead(500).end(String(err));
  }
});

server.listen(port, "127.0.0.1", () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
