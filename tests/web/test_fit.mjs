// The game fits the page's window: on a desktop, a laptop's short window, a phone either way round
// and after a resize and a change of device pixel ratio, the canvas is wholly in view, fills at
// least 85 % (a desktop) or 90 % (a phone) of the window's limiting side, the page does not
// scroll, the canvas's buffer is the frame enlarged by the smallest whole k at least its shown size
// in device pixels, and it is pixelated exactly where that size is a whole multiple of the frame.
// A screenshot shows the frame: each device pixel whose sample lies inside one enlarged pixel's
// block is that pixel of the frame, and one at a block's edge lies between its neighbours. The
// "Full screen" button, clicked, takes the stage to full screen, where the game fills the screen's
// limiting side.
//   node test_fit.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { launch } from "./browser.mjs";
import { awaitFrames, grabs, openGame, sleep, startServer, statusLine } from "./orvanta_page.mjs";
import { readPng } from "./png.mjs";

const [webBuild] = process.argv.slice(2);
let server, browser;
// Escape at frame 1, or at frame 120 (two seconds at the game's pace): the game ends there and
// its last frame stays on the canvas to be compared.
const scripts = mkdtempSync(join(tmpdir(), "orvanta-web-fit-"));
const kLastFrame = { "first_frame.txt": 1, "frame_120.txt": 120 };

before(async () => {
  writeFileSync(join(scripts, "first_frame.txt"), "1.4 down 27\n");
  writeFileSync(join(scripts, "frame_120.txt"), "120.1 down 27\n");
  server = await startServer(webBuild, scripts);
  browser = await launch();
});

after(async () => {
  await browser?.closeAll();
  await server?.close();
  rmSync(scripts, { recursive: true, force: true });
});

const openScript = (name, setUp) => openGame(browser, server, `?script=${name}`, [kLastFrame[name]], setUp);

const metrics = (page, width, height, deviceScaleFactor, mobile = false) =>
  page.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor, mobile, screenWidth: width, screenHeight: height });

// What the checks read off the page: the canvas's box, its buffer, the window and the scrolling.
const kLayout = `(() => {
  const c = document.getElementById("game");
  const r = c.getBoundingClientRect();
  const s = document.scrollingElement;
  const side = document.getElementById("side");
  return { sideScrollWidth: side.scrollWidth, sideWidth: side.clientWidth, x: r.x, y: r.y, width: r.width, height: r.height, bufferWidth: c.width, bufferHeight: c.height,
           innerWidth, innerHeight, ratio: devicePixelRatio, scrollWidth: s.scrollWidth, scrollHeight: s.scrollHeight,
           rendering: getComputedStyle(c).imageRendering, full: document.fullscreenElement?.id ?? null };
})()`;

// The checks on one layout; `share` of the limiting side at least, in a window of `room`.
// `whole`: the case is meant to show the frame a whole number of times. `fresh`: the canvas's buffer
// has followed the size (a game over keeps its buffer, smoothed to the new size).
function checkLayout(what, found, share, room = { width: found.innerWidth, height: found.innerHeight }, whole = undefined, fresh = true) {
  const slack = 0.01;
  assert.ok(found.x >= -slack && found.y >= -slack && found.x + found.width <= room.width + slack &&
            found.y + found.height <= room.height + slack, `${what}: the canvas ${JSON.stringify(found)} is not wholly in view`);
  const widthLimits = room.width / 800 <= room.height / 600;
  const filled = widthLimits ? found.width / room.width : found.height / room.height;
  assert.ok(filled >= share, `${what}: the canvas fills ${(filled * 100).toFixed(1)} % of the window's limiting side`);
  assert.ok(found.scrollWidth <= found.innerWidth && found.scrollHeight <= found.innerHeight,
            `${what}: the page scrolls (${found.scrollWidth} x ${found.scrollHeight} in ${found.innerWidth} x ${found.innerHeight})`);
  // The panel is narrow beside the game: nothing in it (the file picker, say) may be wider than it.
  assert.ok(found.sideScrollWidth <= found.sideWidth,
            `${what}: the side panel scrolls sideways (${found.sideScrollWidth} in ${found.sideWidth})`);
  const shownWidth = Math.round(found.width * found.ratio), shownHeight = Math.round(found.height * found.ratio);
  const k = Math.max(1, Math.ceil(shownWidth / 800), Math.ceil(shownHeight / 600));
  const isWhole = shownWidth % 800 === 0 && shownHeight === shownWidth / 800 * 600;
  if (whole !== undefined) assert.equal(isWhole, whole, `${what}: ${shownWidth} x ${shownHeight} device pixels`);
  if (!fresh) return { shownWidth, shownHeight, k };
  assert.deepEqual([found.bufferWidth, found.bufferHeight], [800 * k, 600 * k], `${what}: the buffer for ${shownWidth} x ${shownHeight} device pixels`);
  assert.equal(found.rendering, isWhole ? "pixelated" : "auto", `${what}: ${shownWidth} x ${shownHeight} device pixels`);
  return { shownWidth, shownHeight, k };
}

// Along one axis, where shown pixel i samples a frame `size` long enlarged `k` times and smoothed to
// `shown` pixels linearly: between frame pixels first and second, `weight` of the way.
function sampleAt(i, shown, size, k) {
  const at = (i + 0.5) * (size * k / shown) - 0.5;
  const left = Math.floor(at);
  const clamp = (n) => Math.min(Math.max(n, 0), size - 1);
  const first = clamp(left >= 0 ? Math.floor(left / k) : -1), second = clamp(Math.floor((left + 1) / k));
  return { first, second, weight: first === second ? 0 : at - left };
}

// The screenshot against the frame, every device pixel but those under `covered` (device rows
// the line lies over, in full screen).
function compareShot(shot, frame, k, covered = { from: 0, to: 0 }) {
  const found = { inside: 0, insideWrong: 0, edge: 0, edgeWrong: 0, worst: null };
  for (let y = 0; y < shot.height; y++) {
    if (y >= covered.from && y < covered.to) continue;
    const sy = sampleAt(y, shot.height, 600, k);
    for (let x = 0; x < shot.width; x++) {
      const sx = sampleAt(x, shot.width, 800, k);
      const around = [[sx.first, sy.first], [sx.second, sy.first], [sx.first, sy.second], [sx.second, sy.second]];
      const s = (y * shot.width + x) * 4;
      const inside = sx.weight === 0 && sy.weight === 0;
      let wrong = false;
      for (let c = 0; c < 3; c++) {
        const values = around.map(([fx, fy]) => frame[(fy * 800 + fx) * 4 + c]);
        if (shot.rgba[s + c] < Math.min(...values) - 1 || shot.rgba[s + c] > Math.max(...values) + 1) wrong = true;
      }
      found[inside ? "inside" : "edge"] += 1;
      if (wrong) {
        found[inside ? "insideWrong" : "edgeWrong"] += 1;
        found.worst ??= { x, y, shot: [...shot.rgba.subarray(s, s + 3)], frame: around.map(([fx, fy]) => [fx, fy, ...frame.subarray((fy * 800 + fx) * 4, (fy * 800 + fx) * 4 + 3)]) };
      }
    }
  }
  return found;
}

// Once the script's game is over, its last frame stays on the canvas: a screenshot of the canvas
// in device pixels against that frame as the game drew it.
async function gameOver(what, page) {
  for (let tries = 0; !/^Game over/.test(await statusLine(page)); tries++) {
    assert.ok(tries < 2400, `${what}: the script's game did not end within 120 s`);
    await sleep(50);
  }
}

async function checkPicture(what, page, layout) {
  await gameOver(what, page);
  const [frame] = await grabs(page);
  assert.equal(frame?.k, layout.k, `${what}: the last frame drawn at another enlargement`);
  assert.equal(frame.uneven, 0, `${what}: blocks of the canvas's buffer that are not one colour`);
  const rects = await page.evaluate(`(() => {
    const box = (e) => { const r = e.getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; };
    return { game: box(document.getElementById("game")), line: box(document.getElementById("line")) };
  })()`);
  const { data } = await page.send("Page.captureScreenshot", { format: "png", clip: { ...rects.game, scale: 1 } });
  const shot = readPng(Buffer.from(data, "base64"));
  assert.deepEqual([shot.width, shot.height], [layout.shownWidth, layout.shownHeight], `${what}: the screenshot's size`);
  const ratio = shot.height / rects.game.height;
  const covered = { from: Math.floor((rects.line.y - rects.game.y) * ratio), to: Math.ceil((rects.line.y + rects.line.height - rects.game.y) * ratio) };
  const found = compareShot(shot, frame.rgba, layout.k, covered);
  console.log(`# ${what}: ${found.inside} device pixels inside a block (${found.insideWrong} wrong), ${found.edge} at an edge (${found.edgeWrong} wrong)`);
  assert.ok(found.inside > shot.width * shot.height / 10, `${what}: too few device pixels compared`);
  assert.equal(found.insideWrong + found.edgeWrong, 0, `${what}: ${JSON.stringify(found.worst)}`);
}

const kCases = [
  { what: "1920 x 1080 at 1", width: 1920, height: 1080, ratio: 1, share: 0.85 },
  { what: "a 1366 x 633 laptop window", width: 1366, height: 633, ratio: 1, share: 0.85 },
  { what: "a phone in landscape, 844 x 390 at 3", width: 844, height: 390, ratio: 3, share: 0.9, mobile: true },
  { what: "a phone in portrait, 390 x 844 at 3", width: 390, height: 844, ratio: 3, share: 0.9, mobile: true },
  { what: "1100 x 608 at 2, the frame exactly twice", width: 1100, height: 608, ratio: 2, share: 0.85, whole: true },
  { what: "1536 x 864 at 1.25", width: 1536, height: 864, ratio: 1.25, share: 0.85 },
];

for (const c of kCases) {
  test(`the game fits ${c.what}`, async () => {
    const page = await openScript("first_frame.txt", (p) => metrics(p, c.width, c.height, c.ratio, c.mobile));
    try {
      await gameOver(c.what, page);
      await checkPicture(c.what, page, checkLayout(c.what, await page.evaluate(kLayout), c.share, undefined, c.whole));
    } finally {
      await page.close();
    }
  });
}

// Without emulation, at a device pixel ratio the browser itself lays the page out at, as a
// display's scale of 150 % or 125 % gives.
for (const ratio of [1.5, 1.25]) {
  test(`the game fits a window at a device pixel ratio of ${ratio} of the browser's own`, async () => {
    const own = await launch([`--force-device-scale-factor=${ratio}`, "--window-size=1280,720"]);
    try {
      const what = `a window at ${ratio}`;
      const page = await openGame(own, server, "?script=first_frame.txt", [1]);
      await gameOver(what, page);
      const found = await page.evaluate(kLayout);
      assert.equal(found.ratio, ratio);
      await checkPicture(what, page, checkLayout(what, found, 0.85));
    } finally {
      await own.closeAll();
    }
  });
}

test("the game fits again after a resize from 1920 x 1080 at 1 to 960 x 540 at 2", async () => {
  const page = await openScript("frame_120.txt", (p) => metrics(p, 1920, 1080, 1));
  try {
    await awaitFrames(page, 5, { shown: true });
    const before = checkLayout("1920 x 1080 at 1", await page.evaluate(kLayout), 0.85);
    await metrics(page, 960, 540, 2);
    await awaitFrames(page, 5, { shown: true });
    const layout = checkLayout("960 x 540 at 2", await page.evaluate(kLayout), 0.85);
    assert.notDeepEqual(layout, before, "nothing changed with the window");
    await checkPicture("960 x 540 at 2", page, layout);
  } finally {
    await page.close();
  }
});

// A zoom, or the window moved to a display of another scale: the window's size in CSS pixels may
// stay as it was, and only the device pixel ratio tells.
test("the canvas's buffer follows a change of device pixel ratio alone", async () => {
  const page = await openScript("frame_120.txt", (p) => metrics(p, 1366, 633, 1));
  try {
    await awaitFrames(page, 5, { shown: true });
    const before = checkLayout("1366 x 633 at 1", await page.evaluate(kLayout), 0.85);
    await metrics(page, 1366, 633, 2);
    await awaitFrames(page, 5, { shown: true });
    const layout = checkLayout("1366 x 633 at 2", await page.evaluate(kLayout), 0.85);
    assert.deepEqual([before.k, layout.k], [2, 3], "the enlargements at 1 and at 2");
    await checkPicture("1366 x 633 at 2", page, layout);
  } finally {
    await page.close();
  }
});

test("the \"Full screen\" button takes the game to full screen, filling the screen's limiting side", async () => {
  const page = await openScript("frame_120.txt", (p) => metrics(p, 1366, 633, 1));
  try {
    await awaitFrames(page, 5, { shown: true });
    const button = await page.evaluate(`(() => {
      const named = [...document.querySelectorAll("button")].filter((b) => b.textContent.trim() === "Full screen" && !b.hidden);
      const r = named[0]?.getBoundingClientRect();
      return { count: named.length, x: r ? r.x + r.width / 2 : 0, y: r ? r.y + r.height / 2 : 0 };
    })()`);
    assert.equal(button.count, 1, "a button named \"Full screen\"");
    for (const type of ["mousePressed", "mouseReleased"]) {
      await page.send("Input.dispatchMouseEvent", { type, x: button.x, y: button.y, button: "left", clickCount: 1 });
    }
    for (let tries = 0; !(await page.evaluate("document.fullscreenElement !== null")); tries++) {
      assert.ok(tries < 200, "no full screen within 10 s of the click");
      await sleep(50);
    }
    await awaitFrames(page, 5, { shown: true });
    const found = await page.evaluate(kLayout);
    assert.equal(found.full, "stage", "the game's stage is what is in full screen");
    assert.equal(await page.evaluate("document.activeElement === document.body"), true, "the button kept the focus");
    const screen = await page.evaluate("({ width: screen.width, height: screen.height })");
    assert.deepEqual([found.innerWidth, found.innerHeight], [screen.width, screen.height], "full screen is the screen's size");
    await checkPicture("full screen", page, checkLayout("full screen", found, 0.99, screen));
    await page.evaluate("document.exitFullscreen()");
    await page.waitFor(() => true, 1, "");
    for (let tries = 0; await page.evaluate("document.fullscreenElement !== null"); tries++) {
      assert.ok(tries < 200, "full screen not left within 10 s");
      await sleep(50);
    }
    checkLayout("back from full screen", await page.evaluate(kLayout), 0.85, undefined, undefined, false);
  } finally {
    await page.close();
  }
});
