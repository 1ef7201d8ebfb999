// SPDX-License-Identifier: MIT
// The page side of the browser platform, run before the program starts: the data folder kept
// in IndexedDB, the online state, the rules of a game page (no scrolling or zooming on the
// board, no long-press menu or selection), sound from the first touch on, and window.clusterpop
// for automation.
(function () {
  var page = {
    online: typeof navigator === "undefined" || navigator.onLine !== false,
    storageProblem: "",
    syncing: false,
    syncAgain: false,
  };
  Module.clusterpopPage = page;

  function warn(text) {
    if (Module.calledRun) Module.ccall("clusterpop_page_warning", null, ["string"], [text]);
    else console.warn(text);
  }
  page.notice = function (text) {
    var el = document.getElementById("notice");
    if (!el) return;
    el.textContent = text;
    el.hidden = false;
  };
  page.hideSplash = function () {
    var el = document.getElementById("splash");
    if (el) el.hidden = true;
  };

  // --- storage: /data on IndexedDB, loaded before main() runs ---------------------------------
  Module.preRun = Module.preRun || [];
  if (typeof Module.preRun === "function") Module.preRun = [Module.preRun];
  Module.preRun.push(function () {
    FS.mkdir("/data");
    var idb = null;
    try {
      idb = window.indexedDB;
    } catch (e) {}
    if (!idb) {
      page.storageProblem = "this browser gives the page no storage";
      return;
    }
    try {
      FS.mount(IDBFS, {}, "/data");
    } catch (e) {
      page.storageProblem = "the browser's storage cannot be used (" + e + ")";
      return;
    }
    addRunDependency("clusterpop-data");
    var settled = false;
    function loaded(problem) {
      if (settled) return;
      settled = true;
      if (problem) page.storageProblem = problem;
      removeRunDependency("clusterpop-data");
    }
    // Private windows of some browsers never answer: play on without storage then.
    var timer = setTimeout(function () {
      loaded("the browser's storage did not answer");
    }, 8000);
    FS.syncfs(true, function (err) {
      clearTimeout(timer);
      loaded(err ? "the browser refused its storage (" + (err.message || err) + ")" : "");
    });
  });

  page.syncStorage = function () {
    if (page.storageProblem) return;
    if (page.syncing) {
      page.syncAgain = true;
      return;
    }
    page.syncing = true;
    FS.syncfs(false, function done(err) {
      if (err) {
        var text = String((err && (err.name || "") + " " + (err.message || "")) || err);
        var full = /quota/i.test(text);
        warn(
          full
            ? "the browser's storage is full: progress could not be saved"
            : "progress could not be saved in the browser's storage (" + text.trim() + ")"
        );
        page.notice(
          full
            ? "Your browser's storage for this site is full: progress is not being saved."
            : "Progress could not be saved in this browser."
        );
      }
      if (page.syncAgain) {
        page.syncAgain = false;
        FS.syncfs(false, done);
      } else {
        page.syncing = false;
      }
    });
  };

  // --- safe area: env(safe-area-inset-*) read through a probe element --------------------
  // The viewport asks for viewport-fit=cover, so the canvas runs under a notch, rounded
  // corners and the home bar; the game keeps its controls clear of these insets. Custom
  // properties are not resolved by getComputedStyle, a padding is.
  var insetProbe = null;
  var insetCache = null;
  function readInsets() {
    if (!insetProbe && document.body) {
      insetProbe = document.createElement("div");
      insetProbe.setAttribute("aria-hidden", "true");
      insetProbe.style.cssText =
        "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
        "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) " +
        "env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
      document.body.appendChild(insetProbe);
    }
    if (!insetProbe) return [0, 0, 0, 0];
    var cs = getComputedStyle(insetProbe);
    return [cs.paddingLeft, cs.paddingTop, cs.paddingRight, cs.paddingBottom].map(function (v) {
      var n = parseFloat(v);
      return isFinite(n) && n > 0 ? n : 0;
    });
  }
  // Read once a frame at most: the game asks every frame, the style changes on rotation.
  page.insets = function () {
    if (!insetCache) {
      insetCache = readInsets();
      requestAnimationFrame(function () {
        insetCache = null;
      });
    }
    return insetCache;
  };

  // --- reachability ------------------------------------------------------------------------
  window.addEventListener("online", function () {
    page.online = true;
  });
  window.addEventListener("offline", function () {
    page.online = false;
  });

  // --- a game page, not a document ---------------------------------------------------------
  function block(e) {
    if (e.cancelable) e.preventDefault();
  }
  // Pinches, double taps and drags on the board are play; elsewhere the page may be zoomed
  // (the canvas's touch-action says the same to browsers that honour it).
  function blockOnCanvas(e) {
    if (e.target && e.target.tagName === "CANVAS") block(e);
  }
  document.addEventListener("contextmenu", block);
  document.addEventListener("selectstart", block);
  document.addEventListener("dblclick", blockOnCanvas, { passive: false });
  document.addEventListener("gesturestart", blockOnCanvas, { passive: false });
  document.addEventListener("touchmove", blockOnCanvas, { passive: false });

  // Browsers start sound only from a user's gesture: resume SDL's audio on every press (a
  // phone call or the lock screen may have suspended it again since).
  function resumeAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "suspended") ctx.resume();
  }
  ["pointerdown", "touchend", "mousedown", "keydown"].forEach(function (type) {
    document.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });

  // --- the package fetched once the first menu is up ------------------------------------------
  // The music, Tumble, the level and its cards (tools/web/split-later.py): fetched when the game
  // asks (its first frame is drawn, or the player asks again after a failure), its files
  // written under /assets. A failed fetch is tried three times, two and four seconds apart;
  // then the game is told (state 3) and the player decides when to try again.
  // state: 0 not asked for, 1 coming, 2 arrived, 3 failed.
  var later = { state: 0, tries: 0, url: "" };
  page.later = later;
  function unpackLater(buffer) {
    var bytes = new Uint8Array(buffer);
    var view = new DataView(buffer);
    if (bytes.length < 8 || String.fromCharCode(bytes[0], bytes[1], bytes[2], bytes[3]) !== "CPRG")
      throw new Error("not a resource package");
    var headerLength = view.getUint32(4, true);
    var list = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + headerLength)));
    var at = 8 + headerLength, total = at;
    list.forEach(function (entry) { total += entry[1]; });
    if (total !== bytes.length) throw new Error("the package is cut short or too long");
    list.forEach(function (entry) {
      var path = String(entry[0]);
      // Only under /assets, never up and out of it.
      if (path.indexOf("/assets/") !== 0 || path.split("/").indexOf("..") >= 0)
        throw new Error("the package names " + path);
      FS.mkdirTree(path.substring(0, path.lastIndexOf("/")));
      FS.writeFile(path, bytes.subarray(at, at + entry[1]));
      at += entry[1];
    });
  }
  function keepLater(url) {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.ready.then(function (reg) {
      if (reg.active) reg.active.postMessage({ keep: url });
    }).catch(function () {});
  }
  function fetchLater() {
    later.tries++;
    later.url = Module.locateFile ? Module.locateFile("clusterpop-later.data") : "clusterpop-later.data";
    fetch(later.url, { credentials: "same-origin" }).then(function (r) {
      if (!r.ok) throw new Error(r.status + " " + r.statusText);
      return r.arrayBuffer();
    }).then(function (buffer) {
      unpackLater(buffer);
      later.state = 2;
      keepLater(later.url);
    }).catch(function (e) {
      console.warn("the rest of the game was not downloaded (try " + later.tries + "): " + e);
      if (later.tries < 3) setTimeout(fetchLater, 2000 * (later.tries));
      else later.state = 3;
    });
  }
  page.fetchLater = function () {
    if (later.state === 1 || later.state === 2) return;
    later.state = 1;
    later.tries = 0;
    fetchLater();
  };

  // --- automation: window.clusterpop -------------------------------------------------------
  var markReady;
  var ready = new Promise(function (resolve) {
    markReady = resolve;
  });
  var pending = {};
  var nextId = 1;
  // The first frame is drawn: the renderer has been chosen. Without a WebGL context of the
  // game's (the browser has none, or refused it) SDL draws in software; the player is told.
  // WebGL is not probed before: a context of its own would start the GPU side twice.
  page.markReady = function () {
    page.hideSplash();
    var gl = Module.ctx;
    if (!gl || typeof gl.getParameter !== "function")
      page.notice("This browser has no WebGL: the game draws in software and may run slowly.");
    markReady();
  };
  page.settleCommand = function (id, ok, text) {
    var p = pending[id];
    delete pending[id];
    if (!p) return;
    if (ok) p.resolve(text);
    else p.reject(new Error(text));
  };
  window.clusterpop = {
    ready: ready,
    // The package fetched after the first menu: "waiting", "coming", "arrived" or "failed".
    later: function () {
      return ["waiting", "coming", "arrived", "failed"][later.state];
    },
    // One line of the script language; a Promise of its output (a dump's JSON, else "").
    command: function (line) {
      return ready.then(function () {
        return new Promise(function (resolve, reject) {
          var id = nextId++;
          pending[id] = { resolve: resolve, reject: reject };
          Module.ccall("clusterpop_command", null, ["number", "string"], [id, String(line)]);
        });
      });
    },
  };
})();
