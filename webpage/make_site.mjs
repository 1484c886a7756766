// Puts the web build's site together: the linked game, its files, our page, the service worker,
// the app manifest and the icons, each file the browser may keep named after its content; and,
// when asked, the track editor's page beside the game's, sharing its files and its worker.
//
//   node webpage/make_site.mjs OUT_DIR --link DIR --page HTML --worker JS --manifest JSON
//        --icons DIR [--loader JS] [--style CSS] [--editor HTML]
//        [--core FS_PATH=SRC]... [--background FS_PATH=SRC]... [--on-demand FS_PATH=SRC]...
//
// --link      the folder the linker wrote velvetcrawl.js and velvetcrawl.wasm into (and, with
//             --editor, vc-editor.js and vc-editor.wasm)
// --loader    the script written into each page in place of its "/*VC_LOADER*/" line: what
//             fetches the program, its wasm and the pack (one copy for both pages, and no request
//             of its own)
// --style     the style sheet written into each page in place of its "/*VC_STYLE*/" line
// --editor    the track editor's page, put at editor.html: its program is vc-editor; it gets the
//             same table of files as the game's page but for the program, the worker keeps it for
//             offline use, and the manifest gets a shortcut to it
// --core      files the first frame needs (a file or every file of a folder, at FS_PATH in the
//             game's file system): packed into one file that the page fetches beside the wasm
// --background  files fetched one by one after the first frame, in the order given
// --on-demand files fetched only when the game asks for them (the fonts of Japanese and Chinese)
//
// Names: velvetcrawl.<digest>.js, .wasm, core.<digest>.pack, files/<path>.<digest>.<ext>; the page
// (index.html, editor.html), the worker (sw.js), the manifest and the icons keep their names. The page gets
// the table of every file (its URL, size and for the pack where each file lies) in place of
// its "/*VC_SITE*/ null" mark; the worker gets the build's version and the list of everything it keeps
// for playing offline in place of its own. Compressible files get brotli and gzip copies beside
// them (NAME.br, NAME.gz), which webpage/serve.mjs sends. The same inputs give the same site.
import { createHash } from "node:crypto";
import {
  existsSync, mkdirSync, readdirSync, readFileSync, renameSync, rmSync, statSync,
  writeFileSync,
} from "node:fs";
import { basename, dirname, extname, join, posix, resolve } from "node:path";
import { brotliCompressSync, constants as zlibConstants, gzipSync } from "node:zlib";

const MARK = "/*VC_SITE*/ null";
const LOADER_MARK = "/*VC_LOADER*/\n";
const STYLE_MARK = "/*VC_STYLE*/\n";
const EDITOR_PAGE = "editor.html";
const COMPRESSIBLE = new Set([".html", ".js", ".wasm", ".pack", ".json", ".webmanifest", ".csv",
  ".otf", ".wav", ".ico", ".svg"]);

function fail(message) {
  console.error(`make_site: ${message}`);
  process.exit(1);
}

function parseArgs(argv) {
  const out = { core: [], background: [], onDemand: [] };
  const lists = { "--core": "core", "--background": "background", "--on-demand": "onDemand" };
  const single = { "--link": "link", "--page": "page", "--worker": "worker", "--manifest": "manifest",
    "--icons": "icons", "--loader": "loader", "--style": "style", "--editor": "editor" };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (lists[a] || single[a]) {
      const v = argv[++i];
      if (v === undefined) fail(`${a} needs a value`);
      if (lists[a]) {
        const eq = v.indexOf("=");
        if (eq <= 0 || !v.startsWith("/")) fail(`${a} wants FS_PATH=SRC with an absolute FS_PATH: ${v}`);
        out[lists[a]].push({ fsPath: v.slice(0, eq), src: v.slice(eq + 1) });
      } else {
        out[single[a]] = v;
      }
    } else if (!out.out && !a.startsWith("--")) {
      out.out = a;
    } else {
      fail(`unknown argument ${a}`);
    }
  }
  for (const k of ["out", "link", "page", "worker", "manifest", "icons"]) {
    if (!out[k]) fail(`missing ${k === "out" ? "OUT_DIR" : "--" + k}`);
  }
  return out;
}

// Every file of an entry: the file itself, or each file under the folder in name order (but for
// hidden ones, such as a build's stamp).
function expand({ fsPath, src }) {
  if (!existsSync(src)) fail(`no such file or folder: ${src}`);
  if (!statSync(src).isDirectory()) return [{ fsPath, src }];
  const files = [];
  for (const name of readdirSync(src).sort()) {
    if (name.startsWith(".")) continue;
    const child = join(src, name);
    if (statSync(child).isDirectory()) files.push(...expand({ fsPath: posix.join(fsPath, name), src: child }));
    else files.push({ fsPath: posix.join(fsPath, name), src: child });
  }
  return files;
}

const digest = (buf) => createHash("sha256").update(buf).digest("hex").slice(0, 12);
const withDigest = (name, buf) => {
  const ext = extname(name);
  return `${name.slice(0, name.length - ext.length)}.${digest(buf)}${ext}`;
};

function main() {
  const args = parseArgs(process.argv.slice(2));
  const out = resolve(args.out);
  const tmp = `${out}.new`;
  rmSync(tmp, { recursive: true, force: true });
  mkdirSync(tmp, { recursive: true });
  const written = []; // site-relative paths, for the worker and the copies
  const put = (rel, buf) => {
    const path = join(tmp, rel);
    mkdirSync(dirname(path), { recursive: true });
    writeFileSync(path, buf);
    written.push(rel);
    return rel;
  };

  // A linked program: its script and its wasm, named after their content.
  const program = (name) => {
    const js = readFileSync(join(args.link, `${name}.js`));
    const wasm = readFileSync(join(args.link, `${name}.wasm`));
    return {
      script: put(withDigest(`${name}.js`, js), js),
      wasm: { url: put(withDigest(`${name}.wasm`, wasm), wasm), size: wasm.length },
    };
  };
  const site = { worker: "sw.js", manifest: "manifest.webmanifest", ...program("velvetcrawl") };
  const editor = args.editor ? program("vc-editor") : null;
  if (editor) site.editor = EDITOR_PAGE; // the game's tracks screen leads there

  // The pack: the files end to end, in the order given; the page's table says where each lies.
  const coreFiles = args.core.flatMap(expand);
  const parts = [];
  const where = {};
  let offset = 0;
  for (const f of coreFiles) {
    const buf = readFileSync(f.src);
    where[f.fsPath] = [offset, offset + buf.length];
    parts.push(buf);
    offset += buf.length;
  }
  const pack = Buffer.concat(parts);
  site.core = { url: put(withDigest("core.pack", pack), pack), size: pack.length, files: where };

  site.late = {};
  for (const [when, entries] of [["background", args.background], ["demand", args.onDemand]]) {
    for (const f of entries.flatMap(expand)) {
      const buf = readFileSync(f.src);
      const url = put(withDigest(posix.join("files", f.fsPath.slice(1)), buf), buf);
      site.late[f.fsPath] = { url, size: buf.length, when };
    }
  }

  for (const name of readdirSync(args.icons).sort()) {
    put(posix.join("icons", name), readFileSync(join(args.icons, name)));
  }
  const manifest = readFileSync(args.manifest, "utf8");
  if (editor) {
    // The installed app offers the editor among its shortcuts (a long press on its icon).
    const m = JSON.parse(manifest);
    m.shortcuts = [...(m.shortcuts || []), {
      name: "Track editor", short_name: "Editor", url: EDITOR_PAGE,
      description: "Make a track for Velvet Crawl and share its code",
      icons: (m.icons || []).filter((i) => i.purpose !== "maskable").slice(0, 1),
    }];
    put("manifest.webmanifest", JSON.stringify(m, null, 2) + "\n");
  } else {
    put("manifest.webmanifest", manifest);
  }

  // A page's text with the loader and the style written in, and its mark for the table checked.
  const shared = [[LOADER_MARK, "--loader", args.loader], [STYLE_MARK, "--style", args.style]]
    .map(([mark, option, file]) => [mark, option, file ? readFileSync(file, "utf8") : null]);
  const pageText = (file) => {
    let text = readFileSync(file, "utf8");
    for (const [mark, option, piece] of shared) {
      if (!text.includes(mark)) continue;
      if (piece === null) fail(`${file} wants ${option}`);
      text = text.replace(mark, () => piece);
    }
    if (!text.includes(MARK)) fail(`${file} has no ${MARK} mark`);
    return text;
  };
  const pages = [["index.html", pageText(args.page), site]];
  if (editor) {
    const { editor: _, ...shared } = site;
    pages.push([EDITOR_PAGE, pageText(args.editor), { ...shared, ...editor }]);
  }

  // The version: a digest of everything the worker keeps, so any change of any file changes it.
  const versionHash = createHash("sha256");
  for (const rel of [...written].sort()) versionHash.update(rel + "\0").update(readFileSync(join(tmp, rel)));
  for (const [, text] of pages) versionHash.update(text);
  site.version = versionHash.digest("hex").slice(0, 16);
  for (const [rel, text, table] of pages) {
    put(rel, text.replace(MARK, () => JSON.stringify({ ...table, version: site.version })));
  }

  const worker = readFileSync(args.worker, "utf8");
  if (!worker.includes(MARK)) fail(`${args.worker} has no ${MARK} mark`);
  const keep = ["./", ...written.filter((rel) => rel !== "index.html").sort()];
  const extraPages = pages.slice(1).map(([rel]) => rel);
  put("sw.js", worker.replace(MARK, () => JSON.stringify({ version: site.version, files: keep, pages: extraPages })));

  for (const rel of [...written]) {
    if (!COMPRESSIBLE.has(extname(rel))) continue;
    const raw = readFileSync(join(tmp, rel));
    const br = brotliCompressSync(raw, {
      params: {
        [zlibConstants.BROTLI_PARAM_QUALITY]: 11,
        [zlibConstants.BROTLI_PARAM_SIZE_HINT]: raw.length,
      },
    });
    const gz = gzipSync(raw, { level: 9 });
    if (br.length < raw.length) writeFileSync(join(tmp, rel + ".br"), br);
    if (gz.length < raw.length) writeFileSync(join(tmp, rel + ".gz"), gz);
  }

  rmSync(out, { recursive: true, force: true });
  renameSync(tmp, out);
  const sizes = written.map((rel) => statSync(join(out, rel)).size).reduce((a, b) => a + b, 0);
  console.log(`make_site: ${basename(out)}: ${written.length} files, ${sizes} bytes, version ${site.version}`);
}

main();
