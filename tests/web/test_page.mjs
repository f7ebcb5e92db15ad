// The page itself: it fetches its own five files and nothing from anywhere else, shows frames on
// an 800 x 600 canvas with no error; on a high-DPI display the canvas is shown at a whole-number
// scale, each of its pixels a sharp square of device pixels; without WebGL it says so in one line
// in place of the game, and the console has the same line.
//   node test_page.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { test } from "node:test";

import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { launch } from "./browser.mjs";
import { grabs, openGame, startServer, statusLine } from "./orvanta_page.mjs";
import { readPng } from "./png.mjs";

const [webBuild] = process.argv.slice(2);

async function withPage(flags, query, check, grab = []) {
  const scripts = mkdtempSync(join(tmpdir(), "orvanta-web-page-"));
  // Escape before frame 1's last keyboard query: the game ends on its first frame, which stays.
  writeFileSync(join(scripts, "first_frame.txt"), "1.4 down 27\n");
  const server = await startServer(webBuild, scripts);
  const browser = await launch(flags);
  try {
    const page = await openGame(browser, server, query, grab);
    await check(page, server);
  } finally {
    await browser.closeAll();
    await server.close();
    rmSync(scripts, { recursive: true, force: true });
  }
}

test("the page fetches its own five files only, and shows frames", async () => {
  await withPage([], "", async (page, server) => {
    let shown = 0;
    for (let i = 0; i < 200 && shown < 30; i++) {
      shown = await page.evaluate("orvantaFrames.length");
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.ok(shown >= 30, `${shown} frames shown`);
    const paths = page.urls.map((url) => (url.startsWith(server.origin) ? new URL(url).pathname : url));
    const files = ["/orvanta-page.js", "/orvanta-share.js", "/orvanta.html", "/orvanta.js", "/orvanta.wasm"];
    assert.deepEqual([...new Set(paths)].sort(), files);
    assert.deepEqual([...new Set(server.requests)].sort(), files);
    const size = await page.evaluate(`(() => { const c = document.getElementById("game"); const r = c.getBoundingClientRect(); return [c.width, c.height, r.width, r.height]; })()`);
    assert.deepEqual(size, [800, 600, 800, 600]);
    assert.deepEqual(page.exceptions, []);
    assert.deepEqual(page.console.filter((line) => line.type === "error" || line.type === "warning"), []);
    assert.deepEqual(await page.evaluate("orvantaViolations"), [], "content security policy violations");
    assert.equal(await statusLine(page), "");
  });
});

// Each device pixel of the screenshot is the canvas pixel it lies in, `k` device pixels a side.
function blocksDiffering(shot, frame, k) {
  let differ = 0;
  for (let y = 0; y < shot.height; y++) {
    for (let x = 0; x < shot.width; x++) {
      const s = (y * shot.width + x) * 4;
      const f = (Math.floor(y / k) * frame.width + Math.floor(x / k)) * 4;
      if (shot.rgba[s] !== frame.rgba[f] || shot.rgba[s + 1] !== frame.rgba[f + 1] || shot.rgba[s + 2] !== frame.rgba[f + 2]) differ++;
    }
  }
  return differ;
}

test("on a high-DPI display the canvas is shown at a whole-number scale, every pixel a sharp square", async () => {
  // The device pixel ratio rounded to a whole number: 2 at 200 %, 2 at 150 % (not one and a half),
  // 1 at 125 %, where the canvas is 640 CSS pixels wide but still 800 device pixels.
  const cases = [
    { ratio: 2, k: 2 },
    { ratio: 1.5, k: 2 },
    { ratio: 1.25, k: 1 },
  ];
  for (const c of cases) {
    const flags = [`--force-device-scale-factor=${c.ratio}`, "--window-size=1300,1100"];
    await withPage(flags, "?script=first_frame.txt", async (page) => {
      for (let tries = 0; !/^Game over/.test(await statusLine(page)); tries++) {
        assert.ok(tries < 600, `ratio ${c.ratio}: the one-frame game did not end within 30 s`);
        await new Promise((resolve) => setTimeout(resolve, 50));
      }
      const [frame] = await grabs(page);
      assert.equal(frame?.frame, 1, "frame 1 was not read off the canvas");
      const rect = await page.evaluate(`(() => { const r = document.getElementById("game").getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; })()`);
      assert.ok(Math.abs(rect.width * c.ratio - 800 * c.k) < 0.01, `ratio ${c.ratio}: the canvas is ${rect.width} CSS pixels wide`);
      assert.ok(Math.abs(rect.height * c.ratio - 600 * c.k) < 0.01, `ratio ${c.ratio}: the canvas is ${rect.height} CSS pixels high`);
      const { data } = await page.send("Page.captureScreenshot", { format: "png", clip: { ...rect, scale: 1 }, captureBeyondViewport: false });
      const shot = readPng(Buffer.from(data, "base64"));
      assert.deepEqual([shot.width, shot.height], [800 * c.k, 600 * c.k], `ratio ${c.ratio}: the screenshot's size`);
      const canvas = { width: 800, height: 600, rgba: frame.rgba };
      assert.equal(blocksDiffering(shot, canvas, c.k), 0, `ratio ${c.ratio}: device pixels that are not their canvas pixel`);
    }, [1]);
  }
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
