// Progress kept by the page: the data folder lives in IndexedDB, so what a session earned is
// there after a reload and after the browser profile is closed and opened again.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, openProfile, freshProfileDir, removeProfileDir, watchConsole, STEP_MS } from "./support.mjs";

let server;
before(async () => { server = await serve(); });
after(() => server?.close());

const SESSION_MS = 4 * 60_000;
const END = /^\[\s*[0-9.]+ s\] end: /;

// One autopilot session of career level 1 in a fresh tab of `context`: the cash lines it
// printed and its end line.
async function careerSession(context) {
  const page = await context.newPage();
  page.setDefaultTimeout(STEP_MS);
  const log = watchConsole(page);
  try {
    await page.goto(`${server.url}?autoplay=career:1&seed=5`, { timeout: STEP_MS });
    const end = await log.waitFor((l) => END.test(l), SESSION_MS, "with the transcript's end");
    // The store is on persistent storage within a second of the frame that set it.
    await page.waitForTimeout(1000);
    const cash = log.lines.map((l) => /\] cash: (\d+) -> (\d+)/.exec(l)).filter(Boolean)
      .map((m) => [Number(m[1]), Number(m[2])]);
    return { end, cash, errors: log.errors };
  } finally {
    await page.close();
  }
}

test("cash earned in a session is there after a reload and after the profile is reopened",
  { timeout: 3 * SESSION_MS + 4 * STEP_MS }, async () => {
    const dir = freshProfileDir();
    // Closed on every way out: a browser left open keeps the test runner waiting for it.
    let context;
    try {
      context = await openProfile(dir);
      const first = await careerSession(context);
      assert.match(first.end, /end: goal reached - /);
      assert.equal(first.cash[0][0], 0, "a fresh profile starts with no cash");
      const earned = first.cash.at(-1)[1];
      assert.ok(earned > 0);

      const reloaded = await careerSession(context);
      assert.ok(reloaded.cash.length > 0, `the reloaded session earned nothing: ${reloaded.end}`);
      assert.equal(reloaded.cash[0][0], earned, "the reloaded page starts from the cash earned");
      const kept = reloaded.cash.at(-1)[1];
      await context.close();

      context = await openProfile(dir);
      const reopened = await careerSession(context);
      assert.ok(reopened.cash.length > 0, `the reopened session earned nothing: ${reopened.end}`);
      assert.equal(reopened.cash[0][0], kept, "the reopened profile starts from the cash earned");
      assert.deepEqual([...first.errors, ...reloaded.errors, ...reopened.errors], []);
    } finally {
      await context?.close();
      removeProfileDir(dir);
    }
  });
