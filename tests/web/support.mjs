// What the browser tests share: the page served on loopback with its two headers, and
// Debian's headless Chromium started on a fresh profile of its own.
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
export const root = join(here, "..", "..");
export const buildDir = process.env.RICKSHAW_WEB_DIR || join(root, "build", "web");

// Every browser step has a bound, so a stuck page fails the test instead of hanging it.
export const STEP_MS = 60_000;

export async function serve() {
  const child = spawn("python3", [join(root, "scripts", "web-serve"), buildDir, "--port", "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const url = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("web-serve printed no address in 10 s")), 10_000);
    let text = "";
    child.stdout.on("data", (chunk) => {
      text += chunk;
      const line = text.split("\n").find((l) => l.startsWith("http://127.0.0.1:"));
      if (line) { clearTimeout(timer); resolve(line.trim()); }
    });
    child.on("exit", (code) => reject(new Error("web-serve exited with " + code)));
  });
  return { url, close: () => child.kill() };
}

export function chromiumPath() {
  return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
}

// The machine's network is closed: nothing of Chromium's own may reach out.
const FLAGS = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader", "--use-angle=swiftshader"];

// A browser on a profile folder; the same folder opens the same profile again.
export async function openProfile(profileDir, { width = 1280, height = 720, scale = 1, touch = false } = {}) {
  return chromium.launchPersistentContext(profileDir, {
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: FLAGS,
    viewport: { width, height },
    deviceScaleFactor: scale,
    hasTouch: touch,
    isMobile: false,
    timeout: STEP_MS,
  });
}

export function freshProfileDir() {
  return mkdtempSync(join(tmpdir(), "rickshaw-web-"));
}
export function removeProfileDir(dir) {
  rmSync(dir, { recursive: true, force: true });
}

// The page's console, line by line, with the errors apart.
export function watchConsole(page) {
  const log = { lines: [], errors: [], waiters: [] };
  page.on("console", (m) => {
    const text = m.text();
    log.lines.push(text);
    if (m.type() === "error") log.errors.push(text);
    for (const w of log.waiters) w(text);
  });
  page.on("pageerror", (e) => log.errors.push("page error: " + e.message));
  log.waitFor = (predicate, ms, what) =>
    new Promise((resolve, reject) => {
      const found = log.lines.find(predicate);
      if (found) return resolve(found);
      const timer = setTimeout(() => reject(new Error(`no console line ${what} in ${ms} ms; last lines:\n` +
        log.lines.slice(-15).join("\n"))), ms);
      log.waiters.push((line) => {
        if (predicate(line)) { clearTimeout(timer); resolve(line); }
      });
    });
  return log;
}

export async function waitForFirstFrame(page, ms = STEP_MS) {
  await page.waitForFunction(() => window.rickshawFirstFrame !== undefined || window.rickshawExitCode !== undefined,
    null, { timeout: ms });
}

// Share of the most common colour and the number of distinct colours in a PNG screenshot,
// decoded by the browser itself.
export async function colourStats(context, png) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = "data:image/png;base64," + b64;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const data = g.getImageData(0, 0, c.width, c.height).data;
      const counts = new Map();
      for (let i = 0; i < data.length; i += 4) {
        const key = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        counts.set(key, (counts.get(key) || 0) + 1);
      }
      let top = 0;
      for (const n of counts.values()) top = Math.max(top, n);
      return { colours: counts.size, topShare: top / (data.length / 4) };
    }, png.toString("base64"));
  } finally {
    await page.close();
  }
}

// The game's state as the page's ?probe reports it (app::PageProbe).
export async function probe(page) {
  return page.evaluate(() => (window.rickshawProbe ? window.rickshawProbe() : null));
}

// Polls the probe until `predicate` holds; the error shows the last state seen.
export async function waitForState(page, predicate, ms, what) {
  const until = Date.now() + ms;
  let state = null;
  for (;;) {
    state = await probe(page);
    if (state && predicate(state)) return state;
    if (Date.now() > until) {
      throw new Error(`no state ${what} in ${ms} ms; last: ${JSON.stringify(state)?.slice(0, 1500)}`);
    }
    await page.waitForTimeout(100);
  }
}

// Resolves after `n` of the browser's animation frames (the game steps once in each).
export async function frames(page, n = 3) {
  await page.evaluate((count) => new Promise((resolve) => {
    const step = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => step(left - 1)));
    step(count);
  }), n);
}

// The centre of a probe rectangle in CSS pixels, where a finger or the mouse lands.
export async function centreOf(page, rect) {
  const dpr = await page.evaluate(() => devicePixelRatio);
  return { x: (rect.x + rect.w / 2) / dpr, y: (rect.y + rect.h / 2) / dpr };
}

// The reachable control of that name in a probe state.
export const control = (state, name) => state.controls.find((c) => c.name === name);

// One finger per point, by id; the list is every finger on the glass after the change.
export function fingers(cdp, page) {
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: points.map(({ x, y, id }) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
  });
  return {
    async down(points) { await send("touchStart", points); await frames(page); },
    async up() { await send("touchEnd", []); await frames(page); },
    async tap(point) { await this.down([{ ...point, id: 1 }]); await this.up(); },
  };
}

// What comes up by itself (an ad, a tutorial's card) is closed or skipped with a tap, until
// `predicate` holds of a screen with nothing on top.
export async function settle(page, touch, predicate, what) {
  for (;;) {
    const state = await waitForState(page, (s) => s.ad !== "" || control(s, "SkipTutorialButton") || predicate(s),
      STEP_MS, what);
    if (state.ad !== "") {
      if (state.adClose) await touch.tap(await centreOf(page, state.adClose));
      else await page.waitForTimeout(200);
    } else if (control(state, "SkipTutorialButton")) {
      await touch.tap(await centreOf(page, control(state, "SkipTutorialButton")));
    } else {
      return state;
    }
  }
}

// Taps a control until `predicate` says the game took it (a card that came up in between
// takes the first tap).
export async function tapUntil(page, touch, name, predicate, what) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    const state = await settle(page, touch, (s) => control(s, name) || predicate(s), `with '${name}'`);
    if (predicate(state)) return state;  // a slow scene load took the last tap after all
    await touch.tap(await centreOf(page, control(state, name)));
    try {
      return await waitForState(page, predicate, 10_000, what);
    } catch {
      // Something took the tap: settle and press again.
    }
  }
  throw new Error(`a tap on '${name}' never led to a state ${what}`);
}
