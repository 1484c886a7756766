// A small static server for the web build, on 127.0.0.1 only.
//
//   node webpage/serve.mjs SITE_DIR [PORT]     (PORT 0 picks a free one)
//
// It prints "serving http://127.0.0.1:PORT/" once it listens.
//
// - Compression: a file goes out as the brotli or gzip copy that the build wrote beside it
//   (NAME.br, NAME.gz) when the browser accepts that encoding; other compressible files are
//   compressed once here and kept in memory. Images, music and the copies themselves go as they are.
// - Validators: every answer carries an ETag (a digest of what is sent) and Last-Modified, and a
//   request that names the current ETag gets 304 with no body.
// - Caching: a file whose name carries its content's digest (velvetcrawl.0123abcd.wasm) never
//   changes, so browsers may keep it for a year without asking; every other file (the page, the
//   service worker, the manifest, the icons) is checked with the server on every use.
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { brotliCompressSync, constants as zlibConstants, gzipSync } from "node:zlib";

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
  ".pack": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".csv": "text/csv; charset=utf-8",
  ".png": "image/png",
  ".ico": "image/x-icon",
  ".svg": "image/svg+xml",
  ".otf": "font/otf",
  ".wav": "audio/wav",
  ".mp3": "audio/mpeg",
};
// Already compressed: sent as they are.
const INCOMPRESSIBLE = new Set([".png", ".mp3", ".br", ".gz"]);
const IMMUTABLE_NAME = /\.[0-9a-f]{8,}\.[a-z0-9]+$/;

const cache = new Map(); // path -> { mtimeMs, size, raw, br, gz, tags }

async function readOptional(path) {
  try {
    return await readFile(path);
  } catch {
    return null;
  }
}

function etagOf(buf, encoding) {
  return `"${createHash("sha256").update(buf).digest("base64url").slice(0, 22)}${encoding ? "-" + encoding : ""}"`;
}

async function load(path) {
  const st = await stat(path);
  if (!st.isFile()) return null;
  const hit = cache.get(path);
  if (hit && hit.mtimeMs === st.mtimeMs && hit.size === st.size) return hit;
  const raw = await readFile(path);
  const entry = { mtimeMs: st.mtimeMs, size: st.size, mtime: st.mtime, raw, br: null, gz: null };
  if (!INCOMPRESSIBLE.has(extname(path))) {
    // The build's copies when they are at least as new as the file; else made here, once.
    const fresh = async (copy) => {
      const s = await stat(copy).catch(() => null);
      return s && s.mtimeMs >= st.mtimeMs ? readOptional(copy) : null;
    };
    entry.br =
      (await fresh(path + ".br")) ||
      brotliCompressSync(raw, { params: { [zlibConstants.BROTLI_PARAM_QUALITY]: 9 } });
    entry.gz = (await fresh(path + ".gz")) || gzipSync(raw, { level: 9 });
    if (entry.br.length >= raw.length) entry.br = null;
    if (entry.gz.length >= raw.length) entry.gz = null;
  }
  entry.tags = {
    identity: etagOf(raw, ""),
    br: entry.br && etagOf(raw, "br"),
    gzip: entry.gz && etagOf(raw, "gzip"),
  };
  cache.set(path, entry);
  return entry;
}

// Whether an Accept-Encoding header takes a coding (one that it lists without q=0).
function accepts(header, coding) {
  return header.split(",").some((part) => {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    return name.trim() === coding && !(q && Number(q.slice(2)) === 0);
  });
}

const server = createServer(async (req, res) => {
  try {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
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
    const acceptEncoding = String(req.headers["accept-encoding"] || "");
    let encoding = "identity";
    if (file.br && accepts(acceptEncoding, "br")) encoding = "br";
    else if (file.gz && accepts(acceptEncoding, "gzip")) encoding = "gzip";
    const body = encoding === "br" ? file.br : encoding === "gzip" ? file.gz : file.raw;
    const tag = file.tags[encoding];
    const headers = {
      "Content-Type": TYPES[extname(path)] || "application/octet-stream",
      "Cache-Control": IMMUTABLE_NAME.test(path) ? "public, max-age=31536000, immutable" : "no-cache",
      ETag: tag,
      "Last-Modified": file.mtime.toUTCString(),
      Vary: "Accept-Encoding",
    };
    if (encoding !== "identity") headers["Content-Encoding"] = encoding;
    const ifNoneMatch = req.headers["if-none-match"];
    const notModified = ifNoneMatch
      ? ifNoneMatch.split(",").some((t) => t.trim().replace(/^W\//, "") === tag || t.trim() === "*")
      : req.headers["if-modified-since"] &&
        Math.floor(file.mtimeMs / 1000) <= Math.floor(Date.parse(req.headers["if-modified-since"]) / 1000);
    if (notModified) {
      res.writeHead(304, headers).end();
      return;
    }
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  } catch (err) {
    res.writeHead(500).end(String(err));
  }
});

server.listen(port, "127.0.0.1", () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
