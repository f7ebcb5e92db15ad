// The player's game keeps its pace where the frames come late (here the page's CPU slowed down
// through the DevTools protocol, as a machine drawing in software is): the canvas's buffer steps
// down from the frame enlarged twice to the shown size, into which the game smooths the frame
// itself (the same picture), then to the frame's own size, which the browser enlarges; the page
// says so once on the console, and with ?trace prints each step. Back at the pace it tries the
// sharper buffer again. The game's frames are the replay tool's all along, and a script played
// from the address keeps the buffer the shown size asks for, however late its frames come.
//   node test_pace.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { launch } from "./browser.mjs";
import { Keys, openGame, sleep, startServer, statusLine, tap, traceLines } from "./orvanta_page.mjs";
import { readPng } from "./png.mjs";

const [webBuild, replay] = process.argv.slice(2);
const scratch = mkdtempSync(join(tmpdir(), "orvanta-web-pace-"));
let server, browser;

before(async () => {
  writeFileSync(join(scratch, "empty.txt"), "");
  writeFileSync(join(scratch, "held.txt"), "900.1 down 27\n");
  server = await startServer(webBuild, scratch);
  browser = await launch();
});

after(async () => {
  await browser?.closeAll();
  await server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// 1920 x 1080 at 1: the game is shown at 1428 x 1071 device pixels, from a buffer of 1600 x 1200.
const atFullHd = (page) => page.send("Emulation.setDeviceMetricsOverride",
  { width: 1920, height: 1080, deviceScaleFactor: 1, mobile: false, screenWidth: 1920, screenHeight: 1080 });
const slowDown = (page, rate) => page.send("Emulation.setCPUThrottlingRate", { rate });

const stepLines = (page) => page.console.filter((line) => line.text.startsWith("buffer ")).map((line) => line.text);
const saidLines = (page) => page.console.filter((line) => line.text.startsWith("The game is drawn at ")).map((line) => line.text);
const canvasState = (page) => page.evaluate(`(() => {
  const c = document.getElementById("game");
  return { buffer: [c.width, c.height], rendering: getComputedStyle(c).imageRendering };
})()`);

// Along one axis, where shown pixel i samples a frame `size` long enlarged `k` times and smoothed
// to `shown` pixels linearly: between frame pixels first and second, `weight` of the way.
function sampleAt(i, shown, size, k) {
  const at = (i + 0.5) * (size * k / shown) - 0.5;
  const left = Math.floor(at);
  const clamp = (n) => Math.min(Math.max(n, 0), size - 1);
  const first = clamp(left >= 0 ? Math.floor(left / k) : -1), second = clamp(Math.floor((left + 1) / k));
  return { first, second, weight: first === second ? 0 : at - left };
}

// Every device pixel against the frame smoothed by that rule: the channels of a pixel inside a
// block within `slack` of the frame pixel's, and those at an edge within `slack` of the mix.
function compareSmoothed(shot, frame, k, slack) {
  const found = { compared: 0, wrong: 0, worst: null };
  for (let y = 0; y < shot.height; y++) {
    const sy = sampleAt(y, shot.height, 600, k);
    for (let x = 0; x < shot.width; x++) {
      const sx = sampleAt(x, shot.width, 800, k);
      const s = (y * shot.width + x) * 4;
      for (let c = 0; c < 3; c++) {
        const at = (fx, fy) => frame[(fy * 800 + fx) * 4 + c];
        const top = at(sx.first, sy.first) * (1 - sx.weight) + at(sx.second, sy.first) * sx.weight;
        const bottom = at(sx.first, sy.second) * (1 - sx.weight) + at(sx.second, sy.second) * sx.weight;
        const want = top * (1 - sy.weight) + bottom * sy.weight;
        if (Math.abs(shot.rgba[s + c] - want) > slack) {
          found.wrong += 1;
          found.worst ??= { x, y, c, shot: shot.rgba[s + c], want };
        }
      }
      found.compared += 1;
    }
  }
  return found;
}

async function gameOver(page) {
  for (let tries = 0; !/^Game over/.test(await statusLine(page)); tries++) {
    assert.ok(tries < 600, "the game did not end within 30 s of Escape");
    await sleep(50);
  }
}

test("late frames step the buffer down to the shown size, smoothed by the game into the same picture", async () => {
  const page = await openGame(browser, server, "?trace", [], atFullHd);
  try {
    await page.waitFor(() => traceLines(page).length >= 10, 30000, "the game's first frames");
    await slowDown(page, 20);
    await page.waitFor(() => stepLines(page).length >= 1, 60000, "a step down");
    await slowDown(page, 1);
    await tap(page, Keys.escape);
    await gameOver(page);
    const steps = stepLines(page);
    assert.match(steps[0], /^buffer 1428 x 1071 for 1428 x 1071 shown: [\d.]+ frames a second at 1600 x 1200$/);
    assert.equal(steps.length, 1, `no second step before Escape: ${steps.join(" | ")}`);
    assert.deepEqual(saidLines(page).length, 1, "said once");
    // One to one: the browser shows the buffer as it is.
    assert.deepEqual(await canvasState(page), { buffer: [1428, 1071], rendering: "pixelated" });

    // The frames are the game's: every line the page traced is the replay tool's for no keys.
    const lines = traceLines(page);
    const last = JSON.parse(lines.at(-1)).frame;
    const native = join(scratch, "native.png");
    const replayed = execFileSync(replay, ["--frames", String(last), "--png", `${last}:${native}`, join(scratch, "empty.txt")],
                                  { encoding: "utf8" }).trimEnd().split("\n");
    assert.equal(lines.length, last);
    for (let i = 0; i < last; i++) {
      // The page's last line ends its game with Escape; the replay tool's goes on.
      const expected = i === last - 1 ? replayed[i].replace('"end":null', '"end":"escape"') : replayed[i];
      assert.equal(lines[i], expected, `frame ${i + 1}`);
    }

    // Its last frame, smoothed: SwiftShader and the replay tool's llvmpipe round the background's
    // edges a step apart (test_pixels.mjs), and the smoothing rounds once more.
    const box = await page.evaluate(`(() => { const r = document.getElementById("game").getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height, scale: 1 }; })()`);
    const { data } = await page.send("Page.captureScreenshot", { format: "png", clip: box });
    const shot = readPng(Buffer.from(data, "base64"));
    assert.deepEqual([shot.width, shot.height], [1428, 1071]);
    const found = compareSmoothed(shot, readPng(native).rgba, 2, 2);
    console.log(`# ${found.compared} device pixels compared, ${found.wrong} channels off`);
    assert.equal(found.wrong, 0, JSON.stringify(found.worst));
  } finally {
    await page.close();
  }
});

test("still late, it steps down to the frame's own size, saying so only once; back at the pace it tries the sharper one", async () => {
  const page = await openGame(browser, server, "?trace", [], atFullHd);
  try {
    await page.waitFor(() => traceLines(page).length >= 10, 30000, "the game's first frames");
    await slowDown(page, 20);
    await page.waitFor(() => stepLines(page).length >= 2, 60000, "two steps down");
    await slowDown(page, 1);
    const steps = stepLines(page);
    assert.match(steps[1], /^buffer 800 x 600 for 1428 x 1071 shown: [\d.]+ frames a second at 1428 x 1071$/);
    assert.equal(saidLines(page).length, 1, saidLines(page).join(" | "));
    assert.deepEqual(await canvasState(page), { buffer: [800, 600], rendering: "auto" });
    await page.waitFor(() => stepLines(page).length >= 3, 30000, "a try of the sharper buffer");
    assert.match(stepLines(page)[2], /^buffer 1428 x 1071 for 1428 x 1071 shown: trying it after [\d.]+ frames a second at 800 x 600$/);
    // No frame was lost or repeated across the steps.
    const frames = traceLines(page).map((text) => JSON.parse(text).frame);
    assert.deepEqual(frames, frames.map((_, i) => i + 1));
    assert.deepEqual(page.console.filter((line) => line.type === "error" || line.type === "warning"), []);
  } finally {
    await page.close();
  }
});

test("a script played from the address keeps the buffer the shown size asks for, however late", async () => {
  const page = await openGame(browser, server, "?script=held.txt&trace", [], atFullHd);
  try {
    await page.waitFor(() => traceLines(page).length >= 10, 30000, "the script's first frames");
    await slowDown(page, 20);
    const from = traceLines(page).length;
    await sleep(5000);
    await slowDown(page, 1);
    assert.ok(traceLines(page).length > from, "frames went on meanwhile");
    assert.deepEqual(stepLines(page), []);
    assert.deepEqual(saidLines(page), []);
    assert.deepEqual((await canvasState(page)).buffer, [1600, 1200]);
  } finally {
    await page.close();
  }
});
