// The page installed and offline, and opened from disk. Its manifest names the game, where it
// starts, how it is shown and its 192 and 512 px icons (the game's own icon files), and Chromium
// finds it installable; a service worker controls the page, keeps exactly the site's files in one
// cache, and a reload with the server gone plays; all under the page's policy with no violation.
// Opened from disk (file:), the page says in one line that it needs a web server and how.
//   node test_offline.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";

import { launch } from "./browser.mjs";
import { kSiteFiles, openGame, siteOf, sleep, startServer, statusLine, workerControls } from "./orvanta_page.mjs";
import { readPng } from "./png.mjs";

const [webBuild, , sourceDir] = process.argv.slice(2).map((path) => resolve(path));
let browser;

before(async () => {
  browser = await launch();
});

after(async () => {
  await browser?.closeAll();
});

async function framesShown(page, count) {
  for (let tries = 0; (await page.evaluate("orvantaFrames.length")) < count; tries++) {
    assert.ok(tries < 600, `fewer than ${count} frames within 30 s`);
    await sleep(50);
  }
}

test("the manifest: its name, start, display and icons, the game's own; Chromium finds the page installable", async () => {
  const server = await startServer(webBuild);
  try {
    const page = await openGame(browser, server);
    await framesShown(page, 10);
    const { url, errors, data } = await page.send("Page.getAppManifest");
    assert.equal(url, `${server.origin}/orvanta.webmanifest`);
    assert.deepEqual(errors, []);
    const manifest = JSON.parse(data);
    assert.equal(manifest.name, "Orvanta");
    assert.equal(manifest.short_name, "Orvanta");
    assert.equal(new URL(manifest.start_url, url).href, `${server.origin}/`);
    assert.ok(["standalone", "fullscreen"].includes(manifest.display), manifest.display);
    assert.match(manifest.orientation, /^landscape/);
    assert.ok(manifest.theme_color && manifest.background_color);
    for (const size of [192, 512]) {
      const icon = manifest.icons.find((entry) => entry.sizes === `${size}x${size}`);
      assert.ok(icon, `no ${size} px icon`);
      const served = Buffer.from(await page.evaluate(`(async () => {
        const bytes = new Uint8Array(await (await fetch(${JSON.stringify(icon.src)})).arrayBuffer());
        return btoa(String.fromCharCode(...bytes));
      })()`), "base64");
      const png = readPng(served);
      assert.deepEqual([png.width, png.height], [size, size], icon.src);
      assert.ok(served.equals(readFileSync(join(sourceDir, `assets/icon/orvanta-${size}.png`))), `${icon.src} is not the game's icon`);
    }
    assert.equal(await workerControls(page), `${server.origin}/orvanta-worker.js`);
    const { installabilityErrors } = await page.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    assert.deepEqual(await page.evaluate("orvantaViolations"), [], "policy violations");
    assert.deepEqual(page.exceptions, []);
    await page.close();
  } finally {
    await server.close();
  }
});

test("the worker keeps the site's files in one cache, and with the server gone the page plays", async () => {
  const server = await startServer(webBuild);
  let open = true;
  try {
    const page = await openGame(browser, server, "?trace");
    await framesShown(page, 10);
    assert.equal(await workerControls(page), `${server.origin}/orvanta-worker.js`);
    const kept = await page.evaluate(`(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return { names, urls: (await cache.keys()).map((request) => new URL(request.url).pathname) };
    })()`);
    assert.equal(kept.names.length, 1, kept.names.join(" "));
    assert.match(kept.names[0], /^orvanta-\d+\.\d+\.\d+-[0-9a-f]{12}$/);
    assert.deepEqual(kept.urls.sort(), ["/", ...kSiteFiles.filter((name) => name !== "orvanta-worker.js").map((name) => `/${name}`)].sort());

    // No server at all now: the page loaded again plays from what the worker kept.
    await server.close();
    open = false;
    await page.send("Page.reload", { ignoreCache: false });
    await sleep(500);
    await framesShown(page, 30);
    assert.equal(await statusLine(page), "");
    assert.deepEqual(await page.evaluate("orvantaViolations"), []);
    assert.deepEqual(page.exceptions, []);
    await page.close();
  } finally {
    if (open) await server.close();
  }
});

test("opened from disk, the page says in one line that it needs a web server, and how", async () => {
  const page = await browser.newPage();
  await page.goto(`file://${join(siteOf(webBuild), "index.html")}`);
  await page.waitFor(() => page.console.some((line) => line.type === "error"), 20000, "the line");
  await sleep(500);
  const errors = page.console.filter((line) => line.type === "error").map((line) => line.text);
  assert.equal(errors.length, 1, errors.join(" | "));
  assert.match(errors[0], /served by a web server.*python3 -m http\.server/);
  assert.equal(await statusLine(page), errors[0]);
  assert.deepEqual(page.exceptions, []);
  await page.close();
});
