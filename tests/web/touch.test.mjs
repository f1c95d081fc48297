// Fingers on a touch screen, sent as the browser's own touch events (CDP), several at once:
// the menus take taps and a career level drives with GO held while steering.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, openProfile, freshProfileDir, removeProfileDir, watchConsole, waitForState, centreOf, control,
  fingers, settle, tapUntil, STEP_MS } from "./support.mjs";

let server;
before(async () => { server = await serve(); });
after(() => server?.close());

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
