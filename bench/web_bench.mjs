// The browser build's figures (README "Play in a browser"): bytes of a first visit as a static
// server compresses them, navigation to the first menu frame, and frames per second of
// GamePlay and the endless run at Low at 1280x720 in headless Chromium (SwiftShader), beside
// the desktop build under llvmpipe on a virtual display. Both run uncapped (the page's
// ?uncapped, the desktop's --uncapped): neither waits for a display, so the figures are what
// each software renderer holds. With --profile the page's GamePlay run is also sampled on its
// main thread (the busiest functions by self time; "(program)" is time in the browser's own
// code, there the WebGL calls waiting for the GPU process) and traced (how busy each browser
// thread is, the GPU process's where SwiftShader draws among them). A build configured with
// -DRICKSHAW_WEB_PROFILING=ON names the game's functions in the profile.
//   node bench/web_bench.mjs [--profile]   (after scripts/run --web has built build/web/ and
//                                           cmake --build build/release the desktop game;
//                                           RICKSHAW_WEB_DIR names another page build)
import { gzipSync } from "node:zlib";
import { readFileSync, existsSync } from "node:fs";
import { join } from "node:path";
import { execFileSync } from "node:child_process";
import { loadavg } from "node:os";
import { serve, openProfile, freshProfileDir, removeProfileDir, watchConsole, buildDir, root }
  from "../tests/web/support.mjs";

const FPS = /rickshaw: \d+ frames in [0-9.]+ s wall time, ([0-9.]+) frames per second/;

async function page(context, url, lines) {
  const p = await context.newPage();
  const log = watchConsole(p);
  const requested = [];
  p.on("request", (r) => requested.push(new URL(r.url()).pathname));
  const started = Date.now();
  await p.goto(url, { timeout: 60_000 });
  return { p, log, requested, started };
}

async function firstVisit(server) {
  const dir = freshProfileDir();
  const context = await openProfile(dir);
  try {
    const { p, requested } = await page(context, server.url);
    await p.waitForFunction(() => window.rickshawFirstFrame !== undefined, null, { timeout: 120_000 });
    const firstFrameMs = await p.evaluate(() => window.rickshawFirstFrame);
    let bytes = 0;
    for (const path of new Set(requested)) {
      const file = join(buildDir, path === "/" ? "index.html" : path.slice(1));
      if (existsSync(file)) bytes += gzipSync(readFileSync(file), { level: 6 }).length;
    }
    return { bytes, firstFrameMs };
  } finally {
    await context.close();
    removeProfileDir(dir);
  }
}

// Self time by function over a CPU profile of the page's main thread, busiest first.
function summarise(profile, top = 12) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  const deltas = profile.timeDeltas;
  let total = 0;
  profile.samples.forEach((id, i) => {
    const dt = deltas[i + 1] ?? 0;
    const f = byId.get(id).callFrame;
    const name = f.functionName || `(anonymous ${f.url.split("/").pop()}:${f.lineNumber})`;
    self.set(name, (self.get(name) || 0) + dt);
    total += dt;
  });
  return [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, top)
    .map(([name, us]) => ({ name, share: us / total }));
}

// Busy share of each browser thread over a few seconds of a Chromium trace (its top-level
// tasks), busiest first: the page's thread against the GPU process's, where SwiftShader runs.
async function threadLoads(cdp, seconds, top = 6) {
  const events = [];
  cdp.on("Tracing.dataCollected", (e) => events.push(...e.value));
  const complete = new Promise((resolve) => cdp.once("Tracing.tracingComplete", resolve));
  await cdp.send("Tracing.start", { categories: "toplevel,__metadata", transferMode: "ReportEvents" });
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  await cdp.send("Tracing.end");
  await complete;
  const names = new Map();
  for (const e of events) if (e.ph === "M" && e.name === "thread_name") names.set(`${e.pid}/${e.tid}`, e.args.name);
  const busy = new Map();
  let first = Infinity, last = 0;
  for (const e of events) {
    if (e.ph !== "X" || !e.dur) continue;
    first = Math.min(first, e.ts);
    last = Math.max(last, e.ts + e.dur);
    const key = `${e.pid}/${e.tid}`;
    busy.set(key, (busy.get(key) || 0) + e.dur);
  }
  return [...busy.entries()].sort((a, b) => b[1] - a[1]).slice(0, top)
    .map(([key, us]) => ({ name: names.get(key) || key, share: us / (last - first) }));
}

async function webFps(server, query, { profileSeconds = 0 } = {}) {
  const dir = freshProfileDir();
  const context = await openProfile(dir);
  try {
    const { p, log } = await page(context, `${server.url}?${query}`);
    let hot = null, threads = null;
    if (profileSeconds > 0) {
      // Sampled once the scene runs, for a stretch of steady frames.
      await p.waitForFunction(() => window.rickshawFirstFrame !== undefined, null, { timeout: 120_000 });
      await p.waitForTimeout(3000);
      const cdp = await context.newCDPSession(p);
      await cdp.send("Profiler.enable");
      await cdp.send("Profiler.setSamplingInterval", { interval: 500 });
      await cdp.send("Profiler.start");
      await p.waitForTimeout(profileSeconds * 1000);
      hot = summarise((await cdp.send("Profiler.stop")).profile);
      threads = await threadLoads(cdp, 4);
    }
    const line = await log.waitFor((l) => FPS.test(l), 300_000, "with the frame rate");
    return { fps: Number(FPS.exec(line)[1]), hot, threads };
  } finally {
    await context.close();
    removeProfileDir(dir);
  }
}

function desktopFps(args) {
  const exe = join(root, "build", "release", "rickshaw");
  if (!existsSync(exe)) return NaN;
  const out = execFileSync(join(root, "scripts", "with-display"), [exe, ...args],
    { encoding: "utf8", env: { ...process.env, RICKSHAW_DATA_DIR: freshProfileDir(), LIBGL_ALWAYS_SOFTWARE: "1" } });
  const m = FPS.exec(out);
  return m ? Number(m[1]) : NaN;
}

const profiling = process.argv.includes("--profile");
const server = await serve();
try {
  const visit = await firstVisit(server);
  console.log(`first visit: ${(visit.bytes / 1e6).toFixed(2)} MB compressed (goal <= 8 MB)`);
  console.log(`navigation to the first menu frame: ${(visit.firstFrameMs / 1000).toFixed(2)} s (goal <= 3 s)`);
  const cases = [
    ["GamePlay, Low", "scene=GamePlay&quality=low&seconds=20", ["--scene", "GamePlay", "--quality", "low", "--seconds", "20"]],
    ["endless run, Low", "autoplay=endless:60&seed=5&quality=low", ["--autoplay", "endless:60", "--seed", "5", "--quality", "low"]],
  ];
  for (const [name, query, args] of cases) {
    const web = await webFps(server, `${query}&uncapped`, { profileSeconds: profiling && name.startsWith("GamePlay") ? 8 : 0 });
    const desktop = desktopFps([...args, "--uncapped"]);
    console.log(`${name} at 1280x720, uncapped: ${web.fps.toFixed(1)} fps in headless Chromium, ${desktop.toFixed(1)} fps desktop (llvmpipe)`);
    if (web.hot) {
      console.log(`  the page's main thread over 8 s of ${name} (self time):`);
      for (const { name: fn, share } of web.hot) console.log(`    ${(share * 100).toFixed(1).padStart(5)} %  ${fn}`);
      console.log("  busy share of the browser's threads over 4 s (top-level tasks):");
      for (const { name: thread, share } of web.threads) console.log(`    ${(share * 100).toFixed(1).padStart(5)} %  ${thread}`);
    }
  }
  console.log(`load average: ${loadavg().map((l) => l.toFixed(1)).join(" ")}`);
} finally {
  server.close();
}
