// The site's build and its server without a browser: webpage/make_site.mjs on a small fixture (the
// pack's table, names that follow the content, the worker's list, the same site from the same
// inputs) and webpage/serve.mjs (encodings, validators, caching, paths outside the site).
//
//   node --test tests/web/site.test.mjs
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { get } from "node:http";
import { tmpdir } from "node:os";
import { join, relative } from "node:path";
import { after, before, describe, it } from "node:test";
import { brotliDecompressSync, gunzipSync } from "node:zlib";

import { ROOT } from "./lib.mjs";

const MAKE_SITE = join(ROOT, "webpage/make_site.mjs");

// A fixture of inputs: a linked "game", a page and a worker with their marks, two icons, a core
// folder and a file, a background file and one on demand.
function fixture(dir, { wasm = "wasm bytes ".repeat(100) } = {}) {
  const put = (rel, content) => {
    mkdirSync(join(dir, rel, ".."), { recursive: true });
    writeFileSync(join(dir, rel), content);
  };
  put("link/velvetcrawl.js", "console.log('game');\n".repeat(50));
  put("link/velvetcrawl.wasm", wasm);
  put("page.html", "<script>var VC_SITE = /*VC_SITE*/ null;</script>\n");
  put("sw.js", "const SITE = /*VC_SITE*/ null || {};\n");
  put("manifest.webmanifest", '{"name":"x"}\n');
  put("icons/icon-192.png", "png");
  put("core/a.txt", "first file");
  put("core/sub/b.txt", "second");
  put("core/.stamp", "not a file of the site");
  put("table.csv", "key,en\nhello,Hello\n");
  put("music.mp3", "music bytes");
  put("font.otf", "font bytes");
  // The editor's program, and two pages that take the shared loader and style.
  put("link/vc-editor.js", "console.log('editor');\n".repeat(50));
  put("link/vc-editor.wasm", "editor wasm ".repeat(100));
  put("loader.js", "var VC_SITE = /*VC_SITE*/ null;\n");
  put("page.css", "body { margin: 0; }\n");
  const shared = "<style>\n/*VC_STYLE*/\n</style><script>\n/*VC_LOADER*/\n</script>\n";
  put("game.html", `<title>game</title>${shared}`);
  put("editor.html", `<title>editor</title>${shared}`);
  return dir;
}

// The site with the editor's page beside the game's, both built from the shared pieces.
function makeSiteWithEditor(inputs, out) {
  execFileSync(process.execPath, [
    MAKE_SITE, out, "--link", join(inputs, "link"), "--page", join(inputs, "game.html"),
    "--loader", join(inputs, "loader.js"), "--style", join(inputs, "page.css"),
    "--editor", join(inputs, "editor.html"),
    "--worker", join(inputs, "sw.js"), "--manifest", join(inputs, "manifest.webmanifest"),
    "--icons", join(inputs, "icons"), "--core", `/assets=${join(inputs, "core")}`,
  ], { stdio: ["ignore", "ignore", "inherit"] });
  const table = (page) => {
    const html = readFileSync(join(out, page), "utf8");
    return { html, site: JSON.parse(/var VC_SITE = (.*);\n/.exec(html)[1]) };
  };
  const worker = JSON.parse(/const SITE = (.*) \|\| \{\};/.exec(readFileSync(join(out, "sw.js"), "utf8"))[1]);
  const manifest = JSON.parse(readFileSync(join(out, "manifest.webmanifest"), "utf8"));
  return { game: table("index.html"), editor: table("editor.html"), worker, manifest };
}

function makeSite(inputs, out) {
  execFileSync(process.execPath, [
    MAKE_SITE, out, "--link", join(inputs, "link"), "--page", join(inputs, "page.html"),
    "--worker", join(inputs, "sw.js"), "--manifest", join(inputs, "manifest.webmanifest"),
    "--icons", join(inputs, "icons"), "--core", `/assets=${join(inputs, "core")}`,
    "--core", `/locale/table.csv=${join(inputs, "table.csv")}`,
    "--background", `/assets/music/m.mp3=${join(inputs, "music.mp3")}`,
    "--on-demand", `/fonts/f.otf=${join(inputs, "font.otf")}`,
  ], { stdio: ["ignore", "ignore", "inherit"] });
  const html = readFileSync(join(out, "index.html"), "utf8");
  const site = JSON.parse(/var VC_SITE = (.*);<\/script>/.exec(html)[1]);
  const worker = JSON.parse(/const SITE = (.*) \|\| \{\};/.exec(readFileSync(join(out, "sw.js"), "utf8"))[1]);
  return { site, worker };
}

function listFiles(dir) {
  const out = [];
  const walk = (d) => {
    for (const name of readdirSync(d).sort()) {
      const p = join(d, name);
      if (statSync(p).isDirectory()) walk(p);
      else out.push(relative(dir, p));
    }
  };
  walk(dir);
  return out;
}

describe("make_site", () => {
  let work;
  before(() => {
    work = mkdtempSync(join(tmpdir(), "vc-site-"));
  });
  after(() => rmSync(work, { recursive: true, force: true }));

  it("packs the core files where its table says, and lists every file for the worker", () => {
    const inputs = fixture(join(work, "in"));
    const out = join(work, "out");
    const { site, worker } = makeSite(inputs, out);
    const pack = readFileSync(join(out, site.core.url));
    const cut = (path) => pack.subarray(...site.core.files[path]).toString();
    assert.deepEqual(Object.keys(site.core.files), ["/assets/a.txt", "/assets/sub/b.txt", "/locale/table.csv"]);
    assert.equal(cut("/assets/a.txt"), "first file");
    assert.equal(cut("/assets/sub/b.txt"), "second");
    assert.equal(cut("/locale/table.csv"), "key,en\nhello,Hello\n");
    assert.equal(site.core.size, pack.length);
    assert.equal(site.late["/assets/music/m.mp3"].when, "background");
    assert.equal(site.late["/fonts/f.otf"].when, "demand");
    assert.equal(readFileSync(join(out, site.late["/fonts/f.otf"].url), "utf8"), "font bytes");
    assert.equal(site.version, worker.version);
    // Everything the site holds but the worker itself and the compressed copies, the page as "./".
    const files = listFiles(out).filter((f) => !/\.(br|gz)$/.test(f) && f !== "sw.js" && f !== "index.html");
    assert.deepEqual([...worker.files].sort(), ["./", ...files].sort());
    // The copies decompress to the file.
    const wasmPath = join(out, site.wasm.url);
    assert.deepEqual(brotliDecompressSync(readFileSync(wasmPath + ".br")), readFileSync(wasmPath));
    const js = join(out, site.script);
    assert.deepEqual(gunzipSync(readFileSync(js + ".gz")), readFileSync(js));
  });

  it("gives the same site for the same inputs, and new names and version for new content", () => {
    const inputs = fixture(join(work, "same"));
    const a = makeSite(inputs, join(work, "a"));
    const b = makeSite(inputs, join(work, "b"));
    assert.deepEqual(a, b);
    for (const f of listFiles(join(work, "a"))) {
      assert.deepEqual(readFileSync(join(work, "a", f)), readFileSync(join(work, "b", f)), f);
    }
    const changed = makeSite(fixture(join(work, "changed"), { wasm: "other wasm bytes ".repeat(100) }), join(work, "c"));
    assert.notEqual(changed.site.wasm.url, a.site.wasm.url);
    assert.equal(changed.site.script, a.site.script);
    assert.notEqual(changed.site.version, a.site.version);
  });

  it("puts the editor's page beside the game's: its own program, the same files, kept offline", () => {
    const inputs = fixture(join(work, "editor"));
    const out = join(work, "with-editor");
    const { game, editor, worker, manifest } = makeSiteWithEditor(inputs, out);
    // Each page names its own program; the pack and the version are the game's.
    assert.equal(readFileSync(join(out, game.site.script), "utf8"), "console.log('game');\n".repeat(50));
    assert.equal(readFileSync(join(out, editor.site.script), "utf8"), "console.log('editor');\n".repeat(50));
    assert.equal(readFileSync(join(out, editor.site.wasm.url), "utf8"), "editor wasm ".repeat(100));
    assert.equal(editor.site.wasm.size, "editor wasm ".length * 100);
    assert.deepEqual(editor.site.core, game.site.core);
    assert.equal(editor.site.version, game.site.version);
    assert.equal(game.site.editor, "editor.html");
    assert.equal(editor.site.editor, undefined);
    // The shared pieces are written into both pages, marks gone.
    for (const page of [game, editor]) {
      assert.ok(page.html.includes("body { margin: 0; }"));
      assert.ok(!page.html.includes("/*VC_LOADER*/") && !page.html.includes("/*VC_STYLE*/"));
    }
    assert.ok(editor.html.startsWith("<title>editor</title>"));
    // The worker keeps the editor's page and program, and answers a visit to the page with it.
    for (const f of ["editor.html", editor.site.script, editor.site.wasm.url]) assert.ok(worker.files.includes(f), f);
    assert.deepEqual(worker.pages, ["editor.html"]);
    assert.equal(worker.version, game.site.version);
    // The installed app's shortcut leads to it.
    assert.deepEqual(manifest.shortcuts.map((s) => s.url), ["editor.html"]);
    assert.equal(manifest.name, "x");
    // A change of the editor's page alone is a new version.
    writeFileSync(join(inputs, "editor.html"), "<title>editor, again</title><script>\n/*VC_LOADER*/\n</script>\n");
    assert.notEqual(makeSiteWithEditor(inputs, join(work, "with-editor-2")).worker.version, worker.version);
  });

  it("refuses a page that wants a shared piece it was not given", () => {
    const inputs = fixture(join(work, "no-loader"));
    assert.throws(() => execFileSync(process.execPath, [
      MAKE_SITE, join(work, "no-loader-out"), "--link", join(inputs, "link"),
      "--page", join(inputs, "game.html"), "--style", join(inputs, "page.css"),
      "--worker", join(inputs, "sw.js"), "--manifest", join(inputs, "manifest.webmanifest"),
      "--icons", join(inputs, "icons"),
    ], { stdio: ["ignore", "ignore", "pipe"] }), /wants --loader/);
  });
});

function request(port, path, headers = {}) {
  return new Promise((ok, fail) => {
    get({ host: "127.0.0.1", port, path, headers }, (res) => {
      const chunks = [];
      res.on("data", (c) => chunks.push(c));
      res.on("end", () => ok({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on("error", fail);
  });
}

describe("serve.mjs", () => {
  let dir, server, port;
  before(async () => {
    dir = mkdtempSync(join(tmpdir(), "vc-serve-"));
    const big = "a compressible line of text\n".repeat(400);
    writeFileSync(join(dir, "index.html"), big);
    writeFileSync(join(dir, "game.0123456789ab.js"), big);
    writeFileSync(join(dir, "icon.png"), Buffer.alloc(300, 7));
    writeFileSync(join(dir, "secret-outside"), "no");
    mkdirSync(join(dir, "site"));
    writeFileSync(join(dir, "site", "index.html"), big);
    writeFileSync(join(dir, "site", "game.0123456789ab.js"), big);
    writeFileSync(join(dir, "site", "game.0123456789ab.js.br"), "prebuilt copy"); // newer: sent as it is
    server = spawn(process.execPath, [join(ROOT, "webpage/serve.mjs"), join(dir, "site"), "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    port = await new Promise((ok) => {
      server.stdout.on("data", (d) => {
        const m = /:(\d+)\//.exec(String(d));
        if (m) ok(Number(m[1]));
      });
    });
  });
  after(() => {
    server?.kill();
    rmSync(dir, { recursive: true, force: true });
  });

  it("sends the copy the build wrote, else compresses, each as the browser accepts", async () => {
    const br = await request(port, "/game.0123456789ab.js", { "accept-encoding": "gzip, br" });
    assert.equal(br.headers["content-encoding"], "br");
    assert.equal(br.body.toString(), "prebuilt copy");
    const gz = await request(port, "/", { "accept-encoding": "gzip" });
    assert.equal(gz.headers["content-encoding"], "gzip");
    assert.equal(gunzipSync(gz.body).toString(), readFileSync(join(dir, "site", "index.html"), "utf8"));
    const refused = await request(port, "/", { "accept-encoding": "br;q=0, gzip;q=0" });
    assert.equal(refused.headers["content-encoding"], undefined);
    assert.equal(refused.body.length, statSync(join(dir, "site", "index.html")).size);
  });

  it("answers a request for what the browser has with 304, and caches named files for a year", async () => {
    const first = await request(port, "/", { "accept-encoding": "br" });
    assert.ok(first.headers.etag && first.headers["last-modified"]);
    assert.equal(first.headers["cache-control"], "no-cache");
    const again = await request(port, "/", { "accept-encoding": "br", "if-none-match": first.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    // Another encoding is another representation: its tag differs and it is sent whole.
    const other = await request(port, "/", { "accept-encoding": "gzip", "if-none-match": first.headers.etag });
    assert.equal(other.status, 200);
    const named = await request(port, "/game.0123456789ab.js");
    assert.match(named.headers["cache-control"], /max-age=31536000, immutable/);
  });

  it("keeps to the site's folder and says what is not there", async () => {
    assert.equal((await request(port, "/../secret-outside")).status, 404);
    assert.equal((await request(port, "/..%2Fsecret-outside")).status, 403);
    assert.equal((await request(port, "/missing.js")).status, 404);
  });
});
