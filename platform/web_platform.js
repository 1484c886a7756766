// The browser half of the web platform (platform/web_platform.cpp), run before the game starts.
//
// - The data folder /data lives in IndexedDB: mounted and loaded before main() runs; each save's
//   file written back, one at a time, under a lock every tab of the game shares, the game saving it
//   again there when another tab saved it since (web_platform.hpp).
// - Text entry: an input element of the page over the focused field brings the phone's keyboard
//   and its input methods; its state goes to the game's field.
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
// - The player's files: a file the game saves is offered as a download; a file to open is picked
//   in the browser's chooser, opened from the frame handling the press, and read here.
// - The browser's own keys (reload, full screen, developer tools) stay the browser's.
// - The page's language (<html lang>) follows the game's.
// - The game's loop sleeps while nothing happens (app/web_main.cpp): what changes here for the
//   game (a file arrived, the sound runs) wakes it.
Module.vc = (function () {
  var vc = {
    clipboard: "",
    pasteWanted: false,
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

  // ---- Saves shared with the other tabs ---------------------------------------------------
  // One file at a time, each under the lock all the game's tabs share. With `again` the page
  // first puts the store's content of the file into the data folder (what another tab saved since)
  // and has the game save it again, merging with it; then the file, and a copy the game set aside
  // beside it, go back to the store. All in one readwrite transaction of the store, which keeps
  // the read and the write of a file in one piece across tabs even where Web Locks are missing.
  var DATA = "/data";
  var shareQueue = []; // [{ name, again }], a file at most once
  var sharing = false;
  vc.shareSave = function (name, again) {
    for (var i = 0; i < shareQueue.length; i++) {
      if (shareQueue[i].name === name) {
        shareQueue[i].again = shareQueue[i].again || again;
        return;
      }
    }
    shareQueue.push({ name: name, again: again });
    if (!sharing) nextShare();
  };
  // Leaves for another page of the site once every save has reached the store (a save cut short
  // by the page going would be lost).
  vc.openPage = function (url) {
    var go = function () {
      if (vc.saving()) setTimeout(go, 50);
      else window.location.assign(url);
    };
    go();
  };
  vc.saving = function () {
    return sharing || shareQueue.length > 0;
  };
  function nextShare() {
    var job = shareQueue.shift();
    sharing = !!job;
    if (!job) return;
    var task = function () {
      return shareFile(job.name, job.again);
    };
    var run =
      typeof navigator !== "undefined" && navigator.locks && navigator.locks.request
        ? navigator.locks.request("velvetcrawl-data", task)
        : task();
    run.then(nextShare, function (err) {
      console.warn("velvetcrawl: saving to the browser's store failed:", err);
      nextShare();
    });
  }
  function saveAgain(name) {
    Module.ccall("vc_web_save_shared", null, ["string"], [name]);
  }
  function asideCopies(name) {
    try {
      return FS.readdir(DATA)
        .filter(function (n) {
          return n.indexOf(name + ".damaged-") === 0;
        })
        .map(function (n) {
          return DATA + "/" + n;
        });
    } catch (e) {
      return [];
    }
  }
  function putLocal(store, path) {
    IDBFS.loadLocalEntry(path, function (err, entry) {
      if (!err && entry.contents) store.put(entry, path);
    });
  }
  function shareFile(name, again) {
    return new Promise(function (done) {
      var path = DATA + "/" + name;
      IDBFS.getDB(DATA, function (err, db) {
        var tx;
        try {
          if (err) throw err;
          tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
        } catch (e) {
          // No store to share: the save stays in this tab's folder until the page is left.
          console.warn("velvetcrawl: the browser's store cannot be written:", e);
          if (again) saveAgain(name);
          return done();
        }
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        tx.oncomplete = function () {
          done();
        };
        tx.onabort = function () {
          console.warn("velvetcrawl: saving to the browser's store failed:", tx.error);
          done();
        };
        var before = asideCopies(name);
        store.get(path).onsuccess = function (e) {
          if (again) {
            var entry = e.target.result;
            if (entry && entry.contents) {
              IDBFS.storeLocalEntry(path, entry, function () {});
            } else {
              try {
                FS.unlink(path);
              } catch (ignored) {
                // not here either
              }
            }
            saveAgain(name);
          }
          putLocal(store, path);
          asideCopies(name).forEach(function (p) {
            if (before.indexOf(p) < 0) putLocal(store, p);
          });
        };
      });
    });
  }

  // ---- Text entry -------------------------------------------------------------------------
  // The focused field gets an input element of the page over it (a textarea for a field of
  // lines): tapped, it opens the phone's keyboard; on a desktop it takes the focus at once. Its
  // text is invisible, the game draws the field; what the player types, selects or composes there
  // goes to the game as the element's state, and keys typed there never reach the game's own
  // key handling, so nothing arrives twice.
  var field = null; // the field the game last told of
  var element = null; // the element shown for it
  var elements = {};
  var composing = false;
  var composed = ""; // the input method's text in progress
  var sent = null; // the state last sent to the game, or told by it
  var touchedLast = false; // the last press was a touch: the keyboard opens when the field is tapped

  function codePoints(s) {
    return Array.from(s).length;
  }
  function unitsOf(s, points) {
    return Array.from(s).slice(0, points).join("").length;
  }
  function sameState(a, b) {
    return !!a && !!b && a.text === b.text && a.cursor === b.cursor && a.all === b.all &&
      a.composition === b.composition;
  }
  function textElement(multiLine) {
    var kind = multiLine ? "textarea" : "input";
    if (elements[kind]) return elements[kind];
    if (!elements.input && !elements.textarea) {
      var css = document.createElement("style");
      css.textContent =
        ".vc-text-entry{margin:0;padding:0 14px;border:0;outline:none;box-sizing:border-box;" +
        "background:transparent;color:transparent;caret-color:transparent;font:16px sans-serif;" +
        "resize:none;overflow:hidden;-webkit-tap-highlight-color:transparent}" +
        ".vc-text-entry::selection{background:transparent}";
      document.head.appendChild(css);
    }
    var el = document.createElement(kind);
    el.className = "vc-text-entry";
    if (!multiLine) el.type = "text";
    el.setAttribute("autocomplete", "off");
    el.setAttribute("autocorrect", "off");
    el.setAttribute("autocapitalize", multiLine ? "off" : "words");
    el.setAttribute("spellcheck", "false");
    el.setAttribute("enterkeyhint", multiLine ? "enter" : "done");
    el.setAttribute("aria-label", multiLine ? "Track code" : "Name");
    el.style.display = "none";
    el.addEventListener("input", sendState);
    el.addEventListener("select", sendState);
    el.addEventListener("keyup", sendState);
    el.addEventListener("compositionstart", function () {
      composing = true;
      composed = "";
    });
    el.addEventListener("compositionupdate", function (e) {
      composed = e.data || "";
      sendState();
    });
    el.addEventListener("compositionend", function () {
      composing = false;
      composed = "";
      sendState();
    });
    el.addEventListener("keydown", function (e) {
      // The game's own key handling (SDL's, on the window) never sees these keys.
      e.stopPropagation();
      if (e.isComposing || e.keyCode === 229) return;
      var key = e.key === "Enter" ? 1 : e.key === "Escape" ? 2 : e.key === "Tab" ? 3 : 0;
      if (!key) return;
      e.preventDefault();
      sendState();
      Module._vc_web_text_key(key);
    });
    el.addEventListener("keypress", function (e) {
      e.stopPropagation();
    });
    el.addEventListener("keyup", function (e) {
      e.stopPropagation();
    });
    el.addEventListener("paste", function (e) {
      var text = e.clipboardData ? e.clipboardData.getData("text/plain") : "";
      if (text) vc.clipboard = text;
    });
    document.body.appendChild(el);
    elements[kind] = el;
    return el;
  }
  // The element's state as the game's field holds it: the composition out of the text, at the
  // caret; the whole text selected, or the caret at the selection's end.
  function sendState() {
    if (!field || !element || !Module._vc_web_text_state) return;
    var v = element.value;
    var end = element.selectionEnd == null ? v.length : element.selectionEnd;
    var start = element.selectionStart == null ? end : element.selectionStart;
    var text = v;
    var composition = "";
    if (composing && composed) {
      var from = Math.max(0, end - composed.length);
      if (v.slice(from, end) === composed) {
        text = v.slice(0, from) + v.slice(end);
        composition = composed;
        start = end = from;
      }
    }
    var state = {
      text: text,
      cursor: codePoints(text.slice(0, end)),
      all: !composition && text.length > 0 && start === 0 && end === text.length,
      composition: composition,
    };
    if (sameState(state, sent)) return;
    sent = state;
    Module.ccall("vc_web_text_state", null, ["string", "number", "number", "string"],
      [state.text, state.cursor, state.all ? 1 : 0, state.composition]);
  }
  function place(el, f) {
    var canvas = document.getElementById("canvas");
    var r = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0 };
    var s = el.style;
    s.position = "fixed";
    s.left = r.left + f.x + "px";
    s.top = r.top + f.y + "px";
    s.width = f.w + "px";
    s.height = f.h + "px";
    s.display = "block";
  }
  vc.textField = function (f) {
    if (typeof document === "undefined") return;
    var el = textElement(f.multiLine);
    if (element && element !== el) vc.textFieldOff();
    element = el;
    field = f;
    place(el, f);
    var told = { text: f.text, cursor: f.cursor, all: f.allSelected, composition: "" };
    if (f.multiLine) told.cursor = codePoints(f.text); // it types at its end
    // The game changed the field itself (shown afresh, a limit, a paste from its button).
    if (!composing && (f.fresh || el.value !== f.text || !sameState(told, sent))) {
      if (el.value !== f.text) el.value = f.text;
      var at = unitsOf(f.text, told.cursor);
      try {
        if (f.allSelected) el.setSelectionRange(0, f.text.length);
        else el.setSelectionRange(at, at);
      } catch (e) {
        // not focusable yet
      }
      sent = told;
    }
    if (f.fresh && !touchedLast && document.activeElement !== el) el.focus({ preventScroll: true });
  };
  vc.textFieldOff = function () {
    field = null;
    sent = null;
    composing = false;
    if (!element) return;
    if (document.activeElement === element) element.blur();
    element.style.display = "none";
    element = null;
  };
  vc.textElement = function () {
    return element;
  };

  vc.copy = function (text) {
    vc.clipboard = text;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function (err) {
        console.warn("velvetcrawl: the browser did not let the page copy:", err);
      });
    }
  };

  // ---- The player's files ------------------------------------------------------------------
  // A file to keep: its bytes as a Blob behind a link with a download name, clicked. The link's
  // address is let go a while later, once the browser has taken the file.
  vc.offerFile = function (name, bytes) {
    if (typeof document === "undefined" || typeof Blob === "undefined" || !URL.createObjectURL) return false;
    try {
      var type = /\.json$/i.test(name) ? "application/json" : "text/plain";
      var url = URL.createObjectURL(new Blob([bytes], { type: type + ";charset=utf-8" }));
      var link = document.createElement("a");
      link.href = url;
      link.download = name;
      link.style.display = "none";
      document.body.appendChild(link);
      link.click();
      document.body.removeChild(link);
      setTimeout(function () {
        URL.revokeObjectURL(url);
      }, 60000);
      return true;
    } catch (e) {
      console.warn("velvetcrawl: the file could not be offered:", e);
      return false;
    }
  };
  // A file to open: the page's one file input, clicked from the game's handling of the press
  // (still within the browser's activation of it). The file picked goes to the game, at most
  // maxBytes + 1 of it (enough to tell it is too large); nothing when the player cancels.
  var fileInput = null;
  var pickLimit = 0;
  function filePicked(name, bytes) {
    if (!Module._vc_web_file_picked) return;
    var size = bytes ? bytes.length : 0;
    var at = size ? _malloc(size) : 0;
    if (size && !at) bytes = null;
    if (at) HEAPU8.set(bytes, at);
    Module.ccall("vc_web_file_picked", null, ["string", "number", "number", "number"],
      [name, at, bytes ? size : 0, bytes ? 1 : 0]);
    if (at) _free(at);
    wakeGame();
  }
  vc.pickFile = function (accept, maxBytes) {
    if (typeof document === "undefined") return;
    if (!fileInput) {
      fileInput = document.createElement("input");
      fileInput.type = "file";
      fileInput.style.display = "none";
      fileInput.addEventListener("change", function () {
        var file = fileInput.files && fileInput.files[0];
        fileInput.value = ""; // the same file picked again is a change again
        if (!file) return;
        file
          .slice(0, pickLimit + 1)
          .arrayBuffer()
          .then(
            function (buffer) {
              filePicked(file.name, new Uint8Array(buffer));
            },
            function (err) {
              console.warn("velvetcrawl: " + file.name + " could not be read:", err);
              filePicked(file.name, null);
            }
          );
      });
      document.body.appendChild(fileInput);
    }
    fileInput.accept = accept;
    pickLimit = maxBytes;
    fileInput.click();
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
    if (!clipboardRead || e.vcReplayed || (element && e.target === element)) return;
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
        if (element && e.target === element) return; // the element pastes by itself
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
    window.addEventListener(
      "pointerdown",
      function (e) {
        touchedLast = e.pointerType === "touch" || e.pointerType === "pen";
      },
      true
    );
    document.addEventListener("selectionchange", function () {
      if (element && document.activeElement === element) sendState();
    });
    document.addEventListener("paste", function (e) {
      if (element && e.target === element) return;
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
