// The page itself: it is its folder's index.html, fetches its own files and nothing from anywhere
// else, and shows frames with no error (its size in the window: test_fit.mjs); without WebGL it
// says so in one line in place of the game, and the console has the same line. (Its manifest, its
// worker and opened from disk: test_offline.mjs.)
//   node test_page.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { test } from "node:test";

import { readdirSync } from "node:fs";

import { launch } from "./browser.mjs";
import { kSiteFiles, openGame, siteOf, sitePaths, startServer, statusLine, workerControls } from "./orvanta_page.mjs";

const [webBuild] = process.argv.slice(2);

async function withPage(flags, query, check) {
  const server = await startServer(webBuild);
  const browser = await launch(flags);
  try {
    const page = await openGame(browser, server, query);
    await check(page, server);
  } finally {
    await browser.closeAll();
    await server.close();
  }
}

test("the page is its folder's index.html, fetches its own files only, and shows frames", async () => {
  await withPage([], "", async (page, server) => {
    let shown = 0;
    for (let i = 0; i < 200 && shown < 30; i++) {
      shown = await page.evaluate("orvantaFrames.length");
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.ok(shown >= 30, `${shown} frames shown`);
    // Once the service worker has kept the site, every file of it has been asked for, and nothing else.
    assert.equal(await workerControls(page), `${server.origin}/orvanta-worker.js`);
    const paths = page.urls.map((url) => (url.startsWith(server.origin) ? new URL(url).pathname : url));
    const files = sitePaths().sort();
    assert.deepEqual([...new Set(paths)].filter((path) => !files.includes(path)), [], "the page asked for more");
    assert.deepEqual([...new Set(server.requests)].sort(), files);
    // The build's site holds those files and nothing else, so a static host serves it as it is.
    assert.deepEqual(readdirSync(siteOf(webBuild)).sort(), [...kSiteFiles].sort());
    assert.deepEqual(page.exceptions, []);
    assert.deepEqual(page.console.filter((line) => line.type === "error" || line.type === "warning"), []);
    assert.deepEqual(await page.evaluate("orvantaViolations"), [], "content security policy violations");
    assert.equal(await statusLine(page), "");
  });
});

test("without WebGL the page says so in one line, in place of the game", async () => {
  await withPage(["--disable-webgl", "--disable-3d-apis"], "", async (page) => {
    await page.waitFor(() => page.console.some((line) => line.type === "error"), 20000, "the error line");
    const errors = page.console.filter((line) => line.type === "error").map((line) => line.text);
    assert.equal(errors.length, 1, errors.join(" | "));
    assert.match(errors[0], /^cannot make the WebGL context/);
    assert.equal(await statusLine(page), errors[0]);
    assert.equal(await page.evaluate(`getComputedStyle(document.getElementById("game")).display`), "none");
    assert.equal(await page.evaluate("orvantaFrames.length"), 0);
  });
});
