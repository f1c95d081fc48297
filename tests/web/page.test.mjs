// The browser build in Debian's headless Chromium, each test on a fresh profile.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, openProfile, freshProfileDir, removeProfileDir, watchConsole, waitForFirstFrame,
  colourStats, probe, waitForState, frames, centreOf, STEP_MS } from "./support.mjs";

let server;
before(async () => { server = await serve(); });
after(() => server?.close());

// A press the game's one-frame input sampling sees: down and up in different frames.
async function press(page, x, y) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.waitForTimeout(150);
  await page.mouse.up();
}

async function withPage(options, body) {
  const dir = freshProfileDir();
  const context = await openProfile(dir, options);
  try {
    const page = context.pages()[0] || (await context.newPage());
    page.setDefaultTimeout(STEP_MS);
    const log = watchConsole(page);
    await body({ context, page, log });
  } finally {
    await context.close();
    removeProfileDir(dir);
  }
}

test("the page loads to the main menu with no console error", { timeout: 3 * STEP_MS }, async () => {
  await withPage({}, async ({ context, page, log }) => {
    await page.goto(server.url, { timeout: STEP_MS });
    await waitForFirstFrame(page);
    assert.equal(await page.evaluate(() => window.rickshawExitCode), undefined, log.lines.join("\n"));
    // The start-up card and the app-open ad give way to the menu: the ad's close button is
    // pressed as a player would, until the menu shows.
    let stats;
    for (let attempt = 0; attempt < 8; ++attempt) {
      await page.waitForTimeout(1500);
      stats = await colourStats(context, await page.screenshot());
      if (stats.colours >= 1000) break;
      await press(page, 1280 - 49, 48);
    }
    assert.ok(stats.colours >= 1000, `only ${stats.colours} colours on the menu`);
    assert.ok(stats.topShare <= 0.85, `one colour covers ${(stats.topShare * 100).toFixed(1)} % of the menu`);
    assert.deepEqual(log.errors, []);
  });
});

// The autopilot's sessions end with the desktop's end line, printed to the console.
const TRANSCRIPT_END = /^\[\s*[0-9.]+ s\] end: /;
for (const [plan, ms] of [["career:1", 4 * 60_000], ["endless:60", 4 * 60_000]]) {
  test(`?autoplay=${plan}&seed=5 reaches its goal in the page`, { timeout: ms + STEP_MS }, async () => {
    await withPage({}, async ({ page, log }) => {
      await page.goto(`${server.url}?autoplay=${plan}&seed=5`, { timeout: STEP_MS });
      const end = await log.waitFor((l) => TRANSCRIPT_END.test(l), ms, "with the transcript's end");
      assert.match(end, /\] end: goal reached - /);
      assert.deepEqual(log.errors, []);
    });
  });
}

// The browser hides the tab: the page's visibility change is what a player's switch away sends.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("a hidden tab holds the game clock, and the return brings the resume ad", { timeout: 4 * STEP_MS }, async () => {
  await withPage({}, async ({ page, log }) => {
    await page.goto(`${server.url}?probe`, { timeout: STEP_MS });
    await page.waitForFunction(() => window.rickshawProbe !== undefined, null, { timeout: STEP_MS });
    // The launch's app-open ad comes and is closed first: the menu's clock then runs freely.
    let state = await waitForState(page, (s) => s.scene === "MainMenu" && s.adClose, STEP_MS, "with the launch ad");
    const close = await centreOf(page, state.adClose);
    await press(page, close.x, close.y);
    state = await waitForState(page, (s) => s.ad === "" && !s.paused, STEP_MS, "with the launch ad closed");
    const before = state.time;
    await frames(page, 10);
    state = await probe(page);
    assert.ok(state.time > before, "the menu's clock runs");

    await setHidden(page, true);
    const hiddenAt = (await probe(page)).time;
    await page.waitForTimeout(3000);
    const hidden = await probe(page);
    assert.ok(hidden.paused, "a hidden tab pauses the game");
    assert.ok(hidden.time - hiddenAt < 0.05, `the clock ran ${(hidden.time - hiddenAt).toFixed(2)} s while hidden`);

    await setHidden(page, false);
    // Back from another app: the resume ad, under which the clock still stands.
    state = await waitForState(page, (s) => s.ad !== "", 10_000, "with the resume ad");
    assert.ok(state.paused);
    const underAd = state.time;
    await frames(page, 10);
    assert.ok((await probe(page)).time - underAd < 0.05, "the clock stands under the resume ad");
    const closeResume = await centreOf(page, (await waitForState(page, (s) => s.adClose, STEP_MS, "closable")).adClose);
    await press(page, closeResume.x, closeResume.y);
    state = await waitForState(page, (s) => s.ad === "" && !s.paused, STEP_MS, "with the resume ad closed");
    const resumed = state.time;
    await frames(page, 10);
    assert.ok((await probe(page)).time > resumed, "the clock runs again after the ad");
    assert.deepEqual(log.errors, []);
  });
});

test("a page without WebGL2 says so", { timeout: 2 * STEP_MS }, async () => {
  await withPage({}, async ({ page }) => {
    await page.addInitScript(() => {
      const original = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : original.call(this, kind, ...rest);
      };
    });
    await page.goto(server.url, { timeout: STEP_MS });
    await page.waitForSelector("#problem:not(.hidden)", { timeout: STEP_MS });
    assert.match(await page.textContent("#problem-text"), /needs WebGL2/);
  });
});
