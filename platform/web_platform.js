// The browser half of the web platform (platform/web_platform.cpp), run before the game starts.
//
// - The data folder /data lives in IndexedDB: mounted and loaded before main() runs, written back
//   after every save, one write-back at a time (a save during one schedules one more).
// - The game's files: the page (webpage/index.html) fetches the pack of what the first frame
//   needs beside the wasm, and it is unpacked into the file system before main() runs. The rest
//   comes later, each file fetched once (Module.site.late says where): the sounds and the music
//   one after the other once the first frame is shown, a file the game asks for at once, the
//   Japanese and Chinese fonts only when the game shows those languages (before main() when the
//   stored options already name one). After the background files, the service worker that keeps
//   the game for offline play is registered, or asked to look for a new build.
// - The sound: the browser lets the page's audio context run only after a gesture, and which
//   gestures count differs (some phones take only the end of a touch), so every touch end,
//   pointer release, click and key (and press) resumes it, as long as it does not run.
// - The clipboard: the last text the page received (a paste event, a clipboard read started on a
//   press while a screen pastes from a button, or the game's own copy) is what the game pastes.
//   Ctrl+V reaches the game after the paste event, a release after the clipboard read.
// - The browser's own keys (reload, full screen, developer tools) stay the browser's.
// - The page's language (<html lang>) follows the game's.
// - The game's loop sleeps while nothing happens (app/web_main.cpp): what changes here for the
//   game (a file arrived, the sound runs) wakes it.
Module.vc = (function () {
  var vc = {
    clipboard: "",
    pasteWanted: false,
    syncing: false,
    syncAgain: false,
    fontsArrived: 0, // fonts written into the file system since the start
  };

  // ---- The game's files -------------------------------------------------------------------
  var site = Module.site || null;
  var late = (site && site.late) || {};
  var FONTS_BY_LOCALE = {
    ja_JP: "/fonts/NotoSansCJK-JP-subset.otf",
    zh_CN: "/fonts/NotoSansCJK-SC-subset.otf",
  };
  var fileState = {}; // FS path -> "loading" | "here" | "failed"

  function wakeGame() {
    if (Module._vc_web_wake) Module._vc_web_wake();
  }
  var fetches = {}; // FS path -> promise of the file being written (true) or failing (false)

  function makeParents(path) {
    var dir = "";
    var parts = path.split("/").slice(1, -1);
    for (var i = 0; i < parts.length; i++) {
      dir += "/" + parts[i];
      try {
        FS.mkdir(dir);
      } catch (e) {
        // there already
      }
    }
  }
  vc.writeFile = function (path, bytes) {
    makeParents(path);
    FS.writeFile(path, bytes);
  };

  // Fetches a late file once into the file system; the promise never fails (false: not had).
  vc.fetchLate = function (path) {
    if (fetches[path]) return fetches[path];
    var entry = late[path];
    if (!entry || typeof fetch !== "function") return Promise.resolve(false);
    fileState[path] = "loading";
    fetches[path] = fetch(entry.url)
      .then(function (response) {
        if (!response.ok) throw new Error(response.status + " " + response.statusText);
        return response.arrayBuffer();
      })
      .then(function (buffer) {
        vc.writeFile(path, new Uint8Array(buffer));
        fileState[path] = "here";
        if (path.indexOf("/fonts/") === 0) vc.fontsArrived++;
        wakeGame();
        return true;
      })
      .catch(function (err) {
        console.warn("velvetcrawl: " + path + " could not be fetched:", err);
        fileState[path] = "failed";
        delete fetches[path]; // asked again later (back online), it is fetched again
        wakeGame();
        return false;
      });
    return fetches[path];
  };
  // 0: no such late file; 1: it is coming (or can still be asked for); 2: here; 3: failed.
  vc.lateState = function (path) {
    if (!late[path]) return 0;
    var s = fileState[path];
    return s === "here" ? 2 : s === "failed" ? 3 : 1;
  };
  vc.need = function (path) {
    vc.fetchLate(path);
  };

  // The background files, one at a time in the table's order, then the service worker.
  var backgroundStarted = false;
  function fetchBackground() {
    var queue = Object.keys(late).filter(function (p) {
      return late[p].when === "background";
    });
    var next = function () {
      if (!queue.length) return registerWorker();
      return vc.fetchLate(queue.shift()).then(next);
    };
    return next();
  }
  // Registered once; on every later start it looks for a new build (which the browser would do
  // itself only now and then), installed in the background and used from the next start.
  // vc.workerChecked settles once that is done (for tests and tools).
  var workerChecked;
  vc.workerChecked = new Promise(function (done) {
    workerChecked = done;
  });
  function registerWorker() {
    if (!site || !site.worker || !("serviceWorker" in navigator)) return workerChecked();
    var had = !!navigator.serviceWorker.controller;
    navigator.serviceWorker
      .register(site.worker)
      .then(function (registration) {
        if (had) return registration.update();
      })
      .catch(function (err) {
        console.warn("velvetcrawl: no offline play, or no look for a new build:", err);
      })
      .then(function () {
        workerChecked();
      });
  }
  // The manifest too waits for the first frame: the browser fetches it and an icon at once, which
  // would share a slow connection with what the first frame needs.
  function linkManifest() {
    if (!site || !site.manifest || typeof document === "undefined") return;
    if (document.querySelector('link[rel="manifest"]')) return;
    var link = document.createElement("link");
    link.rel = "manifest";
    link.href = site.manifest;
    document.head.appendChild(link);
  }
  vc.firstFrame = function () {
    if (backgroundStarted) return;
    backgroundStarted = true;
    linkManifest();
    fetchBackground();
  };

  // The font a language needs beyond the first frame's, or "".
  vc.fontFor = function (locale) {
    return FONTS_BY_LOCALE.hasOwnProperty(locale) ? FONTS_BY_LOCALE[locale] : "";
  };
  vc.setLanguage = function (locale) {
    if (typeof document !== "undefined") document.documentElement.lang = locale.replace("_", "-");
    var font = vc.fontFor(locale);
    if (font) vc.fetchLate(font);
  };

  // ---- Sound ------------------------------------------------------------------------------
  function audioContext() {
    var ctx = (Module.SDL2 && Module.SDL2.audioContext) || null;
    if (ctx && !ctx.vcWatched) {
      ctx.vcWatched = true; // the game follows the context's state, however it changes
      ctx.addEventListener("statechange", wakeGame);
    }
    return ctx;
  }
  vc.soundRuns = function () {
    var ctx = audioContext();
    return !!ctx && ctx.state === "running";
  };
  function resumeSound() {
    var ctx = audioContext();
    if (!ctx || ctx.state === "running" || ctx.state === "closed") return;
    var resumed = ctx.resume();
    if (resumed && resumed.then) resumed.then(wakeGame, function () {});
  }

  vc.syncData = function () {
    if (vc.syncing) {
      vc.syncAgain = true;
      return;
    }
    vc.syncing = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn("velvetcrawl: saving to the browser's store failed:", err);
      vc.syncing = false;
      if (vc.syncAgain) {
        vc.syncAgain = false;
        vc.syncData();
      }
    });
  };
  vc.saving = function () {
    return vc.syncing || vc.syncAgain;
  };

  vc.copy = function (text) {
    vc.clipboard = text;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function (err) {
        console.warn("velvetcrawl: the browser did not let the page copy:", err);
      });
    }
  };

  // A clipboard read in progress (a promise that never fails), started by a press on a screen
  // that pastes from a button.
  var clipboardRead = null;
  function readClipboard() {
    if (!vc.pasteWanted || !navigator.clipboard || !navigator.clipboard.readText) return;
    var read = Promise.race([
      navigator.clipboard.readText().then(
        function (text) {
          vc.clipboard = text;
        },
        function () {}
      ),
      new Promise(function (done) {
        setTimeout(done, 5000);
      }),
    ]);
    clipboardRead = read;
    read.then(function () {
      if (clipboardRead === read) clipboardRead = null;
    });
  }

  // A release during a read waits for it: the paste button acts on the release, and so pastes
  // the text just read (the browser may first ask the player for the permission).
  function holdRelease(e) {
    if (!clipboardRead || e.vcReplayed) return;
    e.stopImmediatePropagation();
    var copy =
      e.type === "touchend"
        ? new TouchEvent(e.type, {
            bubbles: true,
            cancelable: true,
            touches: Array.from(e.touches),
            targetTouches: Array.from(e.targetTouches),
            changedTouches: Array.from(e.changedTouches),
          })
        : new MouseEvent(e.type, e);
    copy.vcReplayed = true;
    var target = e.target;
    clipboardRead.then(function () {
      target.dispatchEvent(copy);
    });
  }

  // Ctrl+V (Cmd+V) is held back from the game until the browser's paste event has brought the
  // text; SDL would otherwise cancel the key's default action, and with it the paste event.
  var pasteKeyPending = null;
  function sendPasteKey() {
    if (pasteKeyPending !== null) {
      clearTimeout(pasteKeyPending);
      pasteKeyPending = null;
    }
    if (Module._vc_web_paste_key) Module._vc_web_paste_key();
  }

  if (typeof window !== "undefined") {
    // Keys the browser keeps for itself (reload, full screen, developer tools): the game takes
    // none of them, and SDL would cancel their default action.
    var browserKey = function (e) {
      var k = e.key || "";
      if (k.length === 1) k = k.toLowerCase();
      if (k === "F5" || k === "F11" || k === "F12") return true;
      if (!(e.ctrlKey || e.metaKey)) return false;
      return k === "r" || k === "l" || (e.shiftKey && (k === "i" || k === "j"));
    };
    window.addEventListener(
      "keydown",
      function (e) {
        if (browserKey(e)) {
          e.stopImmediatePropagation();
          return;
        }
        if ((e.ctrlKey || e.metaKey) && !e.altKey && (e.key === "v" || e.key === "V")) {
          e.stopImmediatePropagation();
          if (pasteKeyPending === null) pasteKeyPending = setTimeout(sendPasteKey, 150);
        }
      },
      true
    );
    ["touchend", "pointerup", "click", "keydown", "touchstart", "mousedown"].forEach(function (type) {
      window.addEventListener(type, resumeSound, true);
    });
    window.addEventListener("pointerdown", readClipboard, true);
    window.addEventListener("touchstart", readClipboard, true);
    window.addEventListener("mouseup", holdRelease, true);
    window.addEventListener("touchend", holdRelease, true);
    document.addEventListener("paste", function (e) {
      var text = e.clipboardData ? e.clipboardData.getData("text/plain") : "";
      if (text) vc.clipboard = text;
      e.preventDefault();
      if (pasteKeyPending !== null) sendPasteKey();
    });
  }
  return vc;
})();

// What Emscripten reads of a preloaded image: a canvas's size and its 2D context's pixels.
function pixelsAsCanvas(image) {
  var data = { data: image.pixels };
  var context = {
    getImageData: function () {
      return data;
    },
  };
  return {
    width: image.width,
    height: image.height,
    getContext: function () {
      return context;
    },
  };
}

Module.preRun = Module.preRun || [];
if (!Array.isArray(Module.preRun)) Module.preRun = [Module.preRun];
Module.preRun.push(function () {
  // What the first frame needs, from the pack the page fetched beside the wasm.
  var site = Module.site;
  if (site && site.core && Module.corePack) {
    addRunDependency("vc-core");
    Module.corePack.then(
      function (buffer) {
        var bytes = new Uint8Array(buffer);
        var files = site.core.files;
        for (var path in files) Module.vc.writeFile(path, bytes.subarray(files[path][0], files[path][1]));
        // The icons the page had the browser decode (webpage/index.html): the game's image loader
        // (SDL_image) takes a preloaded image's pixels, as from a canvas, instead of decoding the
        // PNG itself, which on a slow phone costs the first frame a tenth of a second.
        (Module.iconPixels || Promise.resolve({})).then(function (icons) {
          for (var name in icons) Module.preloadedImages[name] = pixelsAsCanvas(icons[name]);
          removeRunDependency("vc-core");
        });
      },
      function (err) {
        console.warn("velvetcrawl: the game's files could not be fetched:", err);
        if (Module.onLoadFailed) Module.onLoadFailed(err);
      }
    );
  }
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("vc-data");
  FS.syncfs(true, function (err) {
    if (err) console.warn("velvetcrawl: the saved records could not be read:", err);
    // A language with a font of its own shows from the first frame: the font comes first.
    var locale = "";
    try {
      var options = JSON.parse(FS.readFile("/data/options.json", { encoding: "utf8" }));
      if (options && typeof options.locale === "string") locale = options.locale;
    } catch (e) {
      // no options yet, or not ours to read: the game starts in English
    }
    if (locale) {
      Module.vc.setLanguage(locale);
      var font = Module.vc.fontFor(locale);
      if (font && Module.vc.lateState(font) === 1) {
        Module.vc.fetchLate(font).then(function () {
          removeRunDependency("vc-data");
        });
        return;
      }
    }
    removeRunDependency("vc-data");
  });
});
