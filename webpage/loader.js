  // The files of this build, written in by webpage/make_site.mjs: the page's program (the game's
  // or the track editor's), its wasm, the pack of what the first frame needs and the files that
  // come later.
  var VC_SITE = /*VC_SITE*/ null;

  // The wasm and the pack start downloading at once, beside the game's script; the line above
  // shows how much of the two has come.
  (function () {
    var status = document.getElementById("status");
    var fill = document.getElementById("status-fill");
    var text = document.getElementById("status-text");
    var site = VC_SITE;
    var failed = false;
    function fail(err) {
      if (failed) return;
      failed = true;
      console.error("velvetcrawl:", err);
      if (status.isConnected) {
        status.removeAttribute("role");
        text.textContent = document.title + " could not start in this browser.";
      }
    }
    window.addEventListener("error", function (e) {
      fail(e.message || e);
    });
    if (!site) {
      fail("this page was not put together by the build");
      return;
    }

    var total = site.wasm.size + site.core.size;
    var got = { wasm: 0, core: 0 };
    function progress() {
      var part = Math.min(1, (got.wasm + got.core) / total);
      var percent = Math.floor(part * 100);
      fill.style.transform = "scaleX(" + part + ")";
      text.textContent = percent + " %";
      status.setAttribute("aria-valuenow", String(percent));
    }
    // The response again, its body counted as it streams through (after any decompression, so
    // against the file's own size).
    function counted(key) {
      return function (response) {
        if (!response.ok) throw new Error(response.status + " " + response.statusText + ": " + response.url);
        if (!response.body || typeof ReadableStream !== "function") {
          got[key] = site[key].size;
          progress();
          return response;
        }
        var reader = response.body.getReader();
        var body = new ReadableStream({
          pull: function (controller) {
            return reader.read().then(function (r) {
              if (r.done) {
                controller.close();
                return;
              }
              got[key] += r.value.length;
              progress();
              controller.enqueue(r.value);
            });
          },
        });
        return new Response(body, { headers: { "Content-Type": response.headers.get("Content-Type") || "" } });
      };
    }
    var wasm = fetch(site.wasm.url).then(counted("wasm"));
    var corePack = fetch(site.core.url)
      .then(counted("core"))
      .then(function (r) {
        return r.arrayBuffer();
      });
    corePack.catch(fail);
    // The game's script runs once this script has ended, so after Module below is made.
    var script = document.createElement("script");
    script.src = site.script;
    script.async = true;
    script.onerror = function () {
      fail("the game's script could not be fetched");
    };
    document.body.appendChild(script);

    // The icons of the pack decoded by the browser in a worker as soon as the pack is here, while
    // the game compiles: their pixels by path, or none where the browser cannot (the game then
    // decodes them itself). The promise never fails.
    var iconPixels = corePack.then(function (buffer) {
      var icons = Object.keys(site.core.files).filter(function (p) {
        return /\.png$/.test(p);
      });
      if (!icons.length || typeof Worker !== "function" || typeof OffscreenCanvas !== "function") return {};
      var code =
        "onmessage = function (e) {" +
        "  var buffer = e.data.buffer, jobs = e.data.icons.map(function (icon) {" +
        "    var blob = new Blob([new Uint8Array(buffer, icon.start, icon.end - icon.start)], { type: 'image/png' });" +
        "    return createImageBitmap(blob, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' }).then(function (b) {" +
        "      var c = new OffscreenCanvas(b.width, b.height), g = c.getContext('2d');" +
        "      g.drawImage(b, 0, 0);" +
        "      return { path: icon.path, width: b.width, height: b.height, pixels: g.getImageData(0, 0, b.width, b.height).data };" +
        "    }, function () { return null; });" +
        "  });" +
        "  Promise.all(jobs).then(function (out) {" +
        "    out = out.filter(Boolean);" +
        "    postMessage(out, out.map(function (i) { return i.pixels.buffer; }));" +
        "  });" +
        "};";
      return new Promise(function (done) {
        var url = URL.createObjectURL(new Blob([code], { type: "text/javascript" }));
        var worker = new Worker(url);
        var finish = function (list) {
          var byPath = {};
          (list || []).forEach(function (i) {
            byPath[i.path] = i;
          });
          worker.terminate();
          URL.revokeObjectURL(url);
          done(byPath);
        };
        worker.onmessage = function (e) {
          finish(e.data);
        };
        worker.onerror = function () {
          finish([]);
        };
        worker.postMessage({
          buffer: buffer.slice(0),
          icons: icons.map(function (p) {
            return { path: p, start: site.core.files[p][0], end: site.core.files[p][1] };
          }),
        });
      });
    }, function () {
      return {};
    });

    window.Module = {
      canvas: document.getElementById("canvas"),
      site: site,
      corePack: corePack,
      iconPixels: iconPixels,
      // Compiled while it streams in; a server that names another type gets the slower way.
      instantiateWasm: function (imports, receive) {
        wasm
          .then(function (response) {
            if (WebAssembly.instantiateStreaming && response.headers.get("Content-Type") === "application/wasm") {
              return WebAssembly.instantiateStreaming(response, imports);
            }
            return response.arrayBuffer().then(function (bytes) {
              return WebAssembly.instantiate(bytes, imports);
            });
          })
          .then(function (result) {
            receive(result.instance, result.module);
          }, fail);
        return {};
      },
      onLoadFailed: fail,
      postRun: [
        function () {
          status.remove();
        },
      ],
      printErr: function (line) {
        console.warn(line);
      },
    };
  })();
