// A phone's screen: 640x360 CSS pixels at devicePixelRatio 3. Every screen keeps its whole
// layout (no two controls a finger reaches overlap, and each control and text stays on the
// canvas), and held upright the page asks for landscape.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, openProfile, freshProfileDir, removeProfileDir, watchConsole, probe, waitForState, control,
  fingers, settle, tapUntil, STEP_MS } from "./support.mjs";

let server;
before(async () => { server = await serve(); });
after(() => server?.close());

// Rectangles share an area of more than a hair (edges may touch).
const overlap = (a, b) => Math.min(a.x + a.w, b.x + b.w) - Math.max(a.x, b.x) > 1 &&
  Math.min(a.y + a.h, b.y + b.h) - Math.max(a.y, b.y) > 1;
const inside = (r, screen) => r.x >= -1 && r.y >= -1 && r.x + r.w <= screen.w + 1 && r.y + r.h <= screen.h + 1;
// Controls stand still once a panel has slid in; one that pulses keeps its centre.
const centres = (s) => JSON.stringify(s.controls.map((c) => [c.name, Math.round(c.x + c.w / 2), Math.round(c.y + c.h / 2)]));
const same = (a, b) => centres(a) === centres(b);

// The layout once it stands still (panels slide in): the faults of its controls and texts.
async function layoutFaults(page, what) {
  let last = await probe(page);
  for (let i = 0; i < 50; ++i) {
    await page.waitForTimeout(150);
    const now = await probe(page);
    if (same(now, last)) {
      const faults = [];
      for (const r of [...now.controls, ...now.texts])
        if (!inside(r, now.screen)) faults.push(`'${r.name}' leaves the ${now.screen.w}x${now.screen.h} canvas: ${JSON.stringify(r)}`);
      now.controls.forEach((a, i) => now.controls.slice(i + 1).forEach((b) => {
        if (overlap(a, b)) faults.push(`'${a.name}' and '${b.name}' overlap: ${JSON.stringify(a)} ${JSON.stringify(b)}`);
      }));
      return { state: now, faults: faults.map((f) => `${what}: ${f}`) };
    }
    last = now;
  }
  throw new Error(`${what}: the layout never stood still: ${JSON.stringify(last.controls)}`);
}

test("every screen lays out on a 640x360 phone at devicePixelRatio 3; portrait asks to turn",
  { timeout: 6 * STEP_MS }, async () => {
    const dir = freshProfileDir();
    const context = await openProfile(dir, { width: 640, height: 360, scale: 3, touch: true });
    try {
      const page = context.pages()[0] || (await context.newPage());
      page.setDefaultTimeout(STEP_MS);
      const log = watchConsole(page);
      await page.goto(`${server.url}?probe&seed=5`, { timeout: STEP_MS });
      await page.waitForFunction(() => window.rickshawProbe !== undefined, null, { timeout: STEP_MS });
      assert.equal(await page.isVisible("#turn"), false, "landscape needs no turning");
      const touch = fingers(await context.newCDPSession(page), page);
      const faults = [];
      const check = async (what) => {
        const { state, faults: found } = await layoutFaults(page, what);
        assert.deepEqual(state.screen, { w: 1920, h: 1080 }, "the canvas is drawn at the device's pixels");
        faults.push(...found);
        return state;
      };

      await settle(page, touch, (s) => s.scene === "MainMenu" && control(s, "Play"), "with the menu");
      await check("main menu");
      await tapUntil(page, touch, "Settings", (s) => !control(s, "Play"), "with the settings panel");
      const settings = await check("settings panel");
      const closeName = settings.controls.find((c) => /close|back/i.test(c.name))?.name;
      assert.ok(closeName, `no way out of the settings: ${settings.controls.map((c) => c.name).join(", ")}`);
      await tapUntil(page, touch, closeName, (s) => control(s, "Play"), "back on the menu");
      await tapUntil(page, touch, "Play", (s) => s.scene === "CarSelection", "in the showroom");
      await settle(page, touch, (s) => control(s, "Select"), "in the showroom");
      await check("showroom");
      await tapUntil(page, touch, "Select", (s) => s.scene === "LevelSelection", "in the level selection");
      await settle(page, touch, (s) => control(s, "Level1"), "with the levels");
      await check("level selection");
      await tapUntil(page, touch, "Level1", (s) => s.scene === "GamePlay", "in a career level");
      await settle(page, touch, (s) => control(s, "StartButton"), "with the mission");
      await check("career level's mission");
      await tapUntil(page, touch, "StartButton", (s) => control(s, "Accelerator"), "with the pedals");
      const hud = await check("career level's driving screen");
      const pause = hud.controls.find((c) => /pause/i.test(c.name))?.name;
      assert.ok(pause, `no pause control: ${hud.controls.map((c) => c.name).join(", ")}`);
      await tapUntil(page, touch, pause, (s) => !control(s, "Accelerator"), "with the pause panel");
      const paused = await check("pause panel");
      const home = paused.controls.find((c) => /home/i.test(c.name))?.name;
      assert.ok(home, `no way home from the pause panel: ${paused.controls.map((c) => c.name).join(", ")}`);
      await tapUntil(page, touch, home, (s) => s.scene === "MainMenu", "back on the menu");
      await tapUntil(page, touch, "Play", (s) => s.scene === "CarSelection", "in the showroom");
      await tapUntil(page, touch, "Select", (s) => s.scene === "LevelSelection", "in the level selection");
      await tapUntil(page, touch, "EndlessMode", (s) => s.scene === "Rozarov Edazo", "in the endless run");
      await settle(page, touch, (s) => s.controls.length > 0, "with the endless run's controls");
      await check("endless run");

      // Upright, the page covers the game with its card; turned back, the game shows again.
      await page.setViewportSize({ width: 360, height: 640 });
      await page.waitForSelector("#turn", { state: "visible" });
      assert.match(await page.textContent("#turn"), /Turn your device/);
      await page.setViewportSize({ width: 640, height: 360 });
      await page.waitForSelector("#turn", { state: "hidden" });
      await waitForState(page, (s) => s.screen.w === 1920 && s.screen.h === 1080, STEP_MS, "at the phone's size again");

      assert.deepEqual(faults, []);
      assert.deepEqual(log.errors, []);
    } finally {
      await context.close();
      removeProfileDir(dir);
    }
  });
