// The browser half of the web platform (platform/web_platform.cpp), run before the game starts.
//
// - The data folder /data lives in IndexedDB: mounted and loaded before main() runs, written back
//   after every save, one write-back at a time (a save during one schedules one more).
// - The clipboard: the last text the page received (a paste event, a clipboard read started on a
//   press while a screen pastes from a button, or the game's own copy) is what the game pastes.
//   Ctrl+V reaches the game after the paste event, a release after the clipboard read.
// - The browser's own keys (reload, full screen, developer tools) stay the browser's.
Module.vc = (function () {
  var vc = {
    clipboard: "",
    pasteWanted: false,
    syncing: false,
    syncAgain: false,
  };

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

Module.preRun = Module.preRun || [];
if (!Array.isArray(Module.preRun)) Module.preRun = [Module.preRun];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("vc-data");
  FS.syncfs(true, function (err) {
    if (err) console.warn("velvetcrawl: the saved records could not be read:", err);
    removeRunDependency("vc-data");
  });
});
