// Fingers on a touch screen, sent as the browser's own touch events (CDP), several at once:
// the menus take taps and a career level drives with GO held while steering.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, openProfile, freshProfileDir, removeProfileDir, watchConsole, waitForState, frames, centreOf,
  STEP_MS } from "./support.mjs";

let server;
before(async () => { server = await serve(); });
after(() => server?.close());

const control = (state, name) => state.controls.find((c) => c.name === name);

// One finger per point, by id; the list is every finger on the glass after the change.
function fingers(cdp, page) {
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
async function settle(page, touch, predicate, what) {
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
async function tapUntil(page, touch, name, predicate, what) {
  for (let attempt = 0; attempt < 5; ++attempt) {
    const state = await settle(page, touch, (s) => control(s, name), `with '${name}'`);
    await touch.tap(await centreOf(page, control(state, name)));
    try {
      return await waitForState(page, predicate, 5000, what);
    } catch {
      // Something took the tap: settle and press again.
    }
  }
  throw new Error(`a tap on '${name}' never led to a state ${what}`);
}

test("fingers press PLAY, page the showroom and steer a career level with GO held", { timeout: 5 * STEP_MS },
  async () => {
    const dir = freshProfileDir();
    const context = await openProfile(dir, { touch: true });
    try {
      const page = context.pages()[0] || (await context.newPage());
      page.setDefaultTimeout(STEP_MS);
      const log = watchConsole(page);
      await page.goto(`${server.url}?probe&seed=5`, { timeout: STEP_MS });
      await page.waitForFunction(() => window.rickshawProbe !== undefined, null, { timeout: STEP_MS });
      const cdp = await context.newCDPSession(page);
      const touch = fingers(cdp, page);

      let state = await settle(page, touch, (s) => s.scene === "MainMenu" && control(s, "Play"), "with PLAY");
      state = await tapUntil(page, touch, "Play", (s) => s.scene === "CarSelection", "in the showroom");

      // Paging changes the vehicle the showroom names; paging back returns to the player's.
      const nameOf = (s) => s.texts.map((t) => t.name).join("|");
      state = await settle(page, touch, (s) => control(s, "NextVehicle"), "in the showroom");
      const first = nameOf(state);
      state = await tapUntil(page, touch, "NextVehicle", (s) => s.ad === "" && nameOf(s) !== first,
        "with the next vehicle");
      state = await tapUntil(page, touch, "PreviousVehicle", (s) => s.ad === "" && nameOf(s) === first,
        "back on the player's vehicle");

      state = await tapUntil(page, touch, "Select", (s) => s.scene === "LevelSelection", "in the level selection");
      state = await tapUntil(page, touch, "Level1", (s) => s.scene === "GamePlay", "in a career level");
      // The mission's card gives way to the pedals.
      state = await tapUntil(page, touch, "StartButton", (s) => s.vehicle && control(s, "Accelerator"),
        "with the pedals");
      const go = { ...(await centreOf(page, control(state, "Accelerator"))), id: 1 };
      const left = { ...(await centreOf(page, control(state, "SteerLeft"))), id: 2 };

      // GO alone: the rickshaw gathers speed straight on.
      await touch.down([go]);
      state = await waitForState(page, (s) => s.vehicle.speed > 8, STEP_MS, "with speed under GO");
      const heading = state.vehicle.heading;
      // A second finger steers while the first keeps GO down: the handlebar turns, the speed holds.
      await touch.down([go, left]);
      state = await waitForState(page, (s) => s.vehicle.steer < -2, STEP_MS, "steering left");
      assert.ok(state.vehicle.speed > 5, `GO let go while steering: ${state.vehicle.speed} km/h`);
      const held = (s, name) => control(s, name)?.pressed === true;
      assert.ok(held(state, "Accelerator") && held(state, "SteerLeft"), "both fingers hold their pedals");
      const turned = await waitForState(page, (s) => Math.abs(s.vehicle.heading - heading) > 3, STEP_MS,
        "with the heading changed");
      assert.ok(held(turned, "Accelerator") && turned.vehicle.speed > 5,
        `GO let go while turning: ${turned.vehicle.speed} km/h`);
      await touch.up();
      state = await waitForState(page, (s) => Math.abs(s.vehicle.steer) < 1, STEP_MS, "with the bar centred");
      assert.ok(!held(state, "Accelerator") && !held(state, "SteerLeft"), "the lifted fingers let go");
      assert.deepEqual(log.errors, []);
    } finally {
      await context.close();
      removeProfileDir(dir);
    }
  });
