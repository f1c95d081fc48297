// A browser that keeps no IndexedDB for the page (private mode refuses it, a full disk refuses
// its writes): the page says so once and the game plays on from its defaults.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serve, openProfile, freshProfileDir, removeProfileDir, watchConsole, STEP_MS } from "./support.mjs";

let server;
before(async () => { server = await serve(); });
after(() => server?.close());

const SESSION_MS = 4 * 60_000;
const END = /^\[\s*[0-9.]+ s\] end: /;
const REPORT = /the saved profile cannot be kept/;

// Each case breaks the store before the page's own script runs.
const cases = [
  ["the database cannot be opened", () => {
    IDBFactory.prototype.open = function () {
      const request = {};
      setTimeout(() => {
        request.error = new DOMException("A mutation operation was attempted on a database that did not allow mutations.",
          "InvalidStateError");
        request.onerror?.call(request, { preventDefault() {}, target: request });
      }, 0);
      return request;
    };
  }],
  ["every write is over the quota", () => {
    for (const method of ["put", "add"]) {
      IDBObjectStore.prototype[method] = function () {
        throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
      };
    }
  }],
];

for (const [name, breakStore] of cases) {
  test(`${name}: reported once, and a career level plays from the defaults`, { timeout: SESSION_MS + 2 * STEP_MS },
    async () => {
      const dir = freshProfileDir();
      const context = await openProfile(dir);
      try {
        const page = context.pages()[0] || (await context.newPage());
        page.setDefaultTimeout(STEP_MS);
        await page.addInitScript(breakStore);
        const log = watchConsole(page);
        await page.goto(`${server.url}?autoplay=career:1&seed=5`, { timeout: STEP_MS });
        await log.waitFor((l) => REPORT.test(l), STEP_MS, "reporting the store");
        assert.match(await page.textContent("#notice"), /Progress cannot be saved in this browser/);
        assert.equal(await page.isVisible("#notice"), true);
        const end = await log.waitFor((l) => END.test(l), SESSION_MS, "with the transcript's end");
        assert.match(end, /\] end: goal reached - /);
        assert.ok(log.lines.some((l) => /\] start: cash 0, /.test(l)), "the session starts from the defaults");
        assert.equal(log.lines.filter((l) => REPORT.test(l)).length, 1, "the store is reported once");
        assert.deepEqual(log.errors, []);
      } finally {
        await context.close();
        removeProfileDir(dir);
      }
    });
}
