// The browser build's figures (README "Play in a browser"): bytes of a first visit as a static
// server compresses them, navigation to the first menu frame, and frames per second of
// GamePlay and the endless run at Low at 1280x720 in headless Chromium (SwiftShader), beside
// the desktop build under llvmpipe on a virtual display.
//   node bench/web_bench.mjs        (after scripts/run --web has built build/web/ and
//                                    cmake --build build/release the desktop game)
import { gzipSync } from "node:zlib";
import { readFileSync, existsSync } from "node:fs";
import { join } from "node:path";
import { execFileSync } from "node:child_process";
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

async function webFps(server, query) {
  const dir = freshProfileDir();
  const context = await openProfile(dir);
  try {
    const { log } = await page(context, `${server.url}?${query}`);
    const line = await log.waitFor((l) => FPS.test(l), 300_000, "with the frame rate");
    return Number(FPS.exec(line)[1]);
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
    const web = await webFps(server, query);
    const desktop = desktopFps(args);
    console.log(`${name} at 1280x720: ${web.toFixed(1)} fps in headless Chromium, ${desktop.toFixed(1)} fps desktop (llvmpipe)`);
  }
} finally {
  server.close();
}
