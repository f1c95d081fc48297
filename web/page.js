// The page around the game's module: loads rickshaw.wasm and rickshaw.data with a progress
// bar, keeps the profile folder in IndexedDB, turns the query into the game's command line and
// hands the console the game's output line for line.
"use strict";

(function () {
  const PROFILE = "/profile";           // the game's data folder (RICKSHAW_DATA_DIR)
  const SYNC_INTERVAL_MS = 400;         // the profile reaches IndexedDB within a second
  const SANDBOX_FILE = "/tmp/ads-sandbox.json";  // ?ads-sandbox=URL, fetched before the start
  const $ = (id) => document.getElementById(id);

  function showProblem(text) {
    $("loading").classList.add("hidden");
    $("problem-text").textContent = text;
    $("problem").classList.remove("hidden");
  }

  function notice(text) {
    const n = $("notice");
    n.textContent = text;
    n.classList.remove("hidden");
    setTimeout(() => n.classList.add("hidden"), 8000);
  }

  function megabytes(bytes) {
    return (bytes / (1024 * 1024)).toFixed(1) + " MB";
  }

  // The query's options as the desktop's command line: ?seed=5&autoplay=career:1 and so on.
  function commandLine(query) {
    const args = [];
    const named = { seed: "--seed", "remote-config": "--remote-config", quality: "--quality",
                    autoplay: "--autoplay", scene: "--scene", seconds: "--seconds", frames: "--frames" };
    for (const [key, flag] of Object.entries(named)) {
      const value = query.get(key);
      if (value !== null && value !== "") args.push(flag, value);
    }
    if (query.has("verbose")) args.push("--verbose");
    if (query.has("uncapped")) args.push("--uncapped");
    if (query.get("ads-sandbox")) args.push("--ads-sandbox", SANDBOX_FILE);
    return args;
  }

  // Downloads one file with its progress; the sizes of all files add up on the bar.
  const progress = { loaded: {}, total: {} };
  function showProgress() {
    let loaded = 0, total = 0;
    for (const k in progress.total) { loaded += progress.loaded[k] || 0; total += progress.total[k]; }
    if (total > 0) {
      $("progress").style.width = Math.min(100, (100 * loaded) / total).toFixed(1) + "%";
      $("status").textContent = "Loading " + megabytes(loaded) + " of " + megabytes(total);
    }
  }
  async function download(name) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ": HTTP " + response.status);
    const size = Number(response.headers.get("X-Uncompressed-Length") || response.headers.get("Content-Length") || 0);
    progress.total[name] = size;
    progress.loaded[name] = 0;
    if (!response.body || !size) {
      const buffer = await response.arrayBuffer();
      progress.total[name] = progress.loaded[name] = buffer.byteLength;
      showProgress();
      return buffer;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      progress.loaded[name] = Math.min(received, size);
      showProgress();
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const c of chunks) { bytes.set(c, at); at += c.length; }
    return bytes.buffer;
  }

  // The game's stderr: "error: " lines are console errors, "warning: " lines warnings.
  function printErr(line) {
    if (line.startsWith("error: ")) console.error(line);
    else if (line.startsWith("warning: ")) console.warn(line);
    else console.log(line);
  }

  // The profile folder lives in IndexedDB: loaded before the game starts, written back a
  // moment after any change, and when the page is hidden or closed.
  // A write that fails now and then (a file the game replaced while it was being copied) is
  // tried again; one that keeps failing is the store's fault (quota, private mode).
  const FAILURES_BEFORE_REPORT = 5;
  let fsReady = false, syncing = false, syncAgain = false, storeBroken = false, failures = 0;
  function syncProfile() {
    if (!fsReady || storeBroken) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      failures = err ? failures + 1 : 0;
      if (failures >= FAILURES_BEFORE_REPORT) reportStore(err);
      if (syncAgain) { syncAgain = false; syncProfile(); }
    });
  }
  function reportStore(err) {
    if (storeBroken) return;
    storeBroken = true;
    console.warn("rickshaw: the saved profile cannot be kept (" + err + "); playing from defaults");
    notice("Progress cannot be saved in this browser (private mode or full storage): playing from defaults.");
  }

  function start() {
    const query = new URLSearchParams(location.search);
    const probe = document.createElement("canvas");
    if (!probe.getContext("webgl2")) {
      showProblem("Rickshaw needs WebGL2, which this browser or device does not offer. " +
                  "Try a current Chrome, Firefox, Edge or Safari, or turn on hardware acceleration.");
      return;
    }
    if (typeof SharedArrayBuffer === "undefined" || !crossOriginIsolated) {
      showProblem("Rickshaw needs a page served with cross-origin isolation " +
                  "(Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy headers).");
      return;
    }
    const canvas = $("canvas");
    window.Module = {
      canvas: canvas,
      arguments: commandLine(query),
      print: (line) => console.log(line),
      printErr: printErr,
      onFirstFrame: () => { window.rickshawFirstFrame = performance.now(); },
      onGameEnd: (code) => { window.rickshawExitCode = code; console.log("rickshaw: exit code " + code); },
      locateFile: (path) => path,
      preRun: [() => {
        ENV.RICKSHAW_DATA_DIR = PROFILE;
        // The game finds its packed data beside its executable, as installed on the desktop.
        try { FS.mkdir("/proc/self"); } catch (e) { /* made by the runtime */ }
        FS.symlink("/rickshaw/rickshaw", "/proc/self/exe");
        FS.mkdir(PROFILE);
        try {
          FS.mount(IDBFS, {}, PROFILE);
        } catch (e) {
          reportStore(e);
          return;
        }
        addRunDependency("profile");
        FS.syncfs(true, (err) => {
          if (err) reportStore(err);
          fsReady = !err;
          removeRunDependency("profile");
        });
      }],
      onRuntimeInitialized: () => {
        $("loading").classList.add("hidden");
        canvas.focus();
        setInterval(syncProfile, SYNC_INTERVAL_MS);
        document.addEventListener("visibilitychange", () => {
          Module._rickshaw_web_page_hidden(document.hidden ? 1 : 0);
          if (document.hidden) syncProfile();
        });
        window.addEventListener("pagehide", () => { Module._rickshaw_web_page_hidden(1); syncProfile(); });
        window.addEventListener("pageshow", () => Module._rickshaw_web_page_hidden(document.hidden ? 1 : 0));
        // ?probe: the page's tests read the game's state and layout (app::PageProbe).
        if (query.has("probe")) window.rickshawProbe = () => JSON.parse(UTF8ToString(Module._rickshaw_web_probe()));
        callMain(Module.arguments);
      },
    };
    // The sandbox's behaviour file is named by address on a page; the game reads it as a file.
    const sandboxUrl = query.get("ads-sandbox");
    const sandbox = sandboxUrl
      ? fetch(sandboxUrl).then((r) => {
          if (!r.ok) throw new Error("the ads sandbox file " + sandboxUrl + ": HTTP " + r.status);
          return r.text();
        })
      : Promise.resolve(null);
    Promise.all([download("rickshaw.wasm"), download("rickshaw.data"), sandbox]).then(([wasm, data, sandboxText]) => {
      Module.wasmBinary = wasm;
      Module.getPreloadedPackage = () => data;
      if (sandboxText !== null) Module.preRun.push(() => FS.writeFile(SANDBOX_FILE, sandboxText));
      $("status").textContent = "Starting…";
      const script = document.createElement("script");
      script.src = "rickshaw.js";
      script.onerror = () => showProblem("The game could not be loaded (rickshaw.js).");
      document.body.appendChild(script);
    }).catch((e) => showProblem("The game could not be loaded: " + e.message));
  }

  window.rickshawSyncProfile = syncProfile;
  start();
})();
