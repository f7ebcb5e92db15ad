// The player's game keeps its pace where the frames come late (here each animation frame made to
// spend 40 ms busy, as a machine drawing in software spends them): the canvas's buffer steps
// down from the frame enlarged k times towards the frame's own size, which the browser enlarges;
// the page says so once on the console, and with ?trace prints each step. Back at the pace it tries
// the sharper buffer again. The game's frames are the replay tool's all along, and a script played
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

// 1920 x 1080 at 1: the game is shown at 1428 x 1071 device pixels, from a buffer of 1600 x 1200;
// at 2, at 2856 x 2142 from 3200 x 2400.
const atFullHd = (ratio) => async (page) => {
  await page.addInitScript(kSlowable);
  await page.send("Emulation.setDeviceMetricsOverride",
    { width: 1920, height: 1080, deviceScaleFactor: ratio, mobile: false, screenWidth: 1920, screenHeight: 1080 });
};
// Slowed down, every animation frame of the page's first spends 40 ms busy before the game's
// callback runs, so the frames come late on any machine: Chromium's CPU throttling slows only the
// page's own thread, and on a machine with cores to spare SwiftShader then keeps sixty frames a
// second all the same. `rate` 1 is full speed again.
const kSlowable = `(() => {
  const request = window.requestAnimationFrame.bind(window);
  window.orvantaBusyMs = 0;
  window.requestAnimationFrame = (callback) => request((time) => {
    for (const until = performance.now() + window.orvantaBusyMs; performance.now() < until;) {}
    callback(time);
  });
})();`;
const slowDown = (page, rate) => page.evaluate(`window.orvantaBusyMs = ${rate > 1 ? 40 : 0}`);

const stepLines = (page) => page.console.filter((line) => line.text.startsWith("buffer ")).map((line) => line.text);
const saidLines = (page) => page.console.filter((line) => line.text.startsWith("The game is drawn at ")).map((line) => line.text);
const canvasState = (page) => page.evaluate(`(() => {
  const c = document.getElementById("game");
  return { buffer: [c.width, c.height], rendering: getComputedStyle(c).imageRendering };
})()`);

async function gameOver(page) {
  for (let tries = 0; !/^Game over/.test(await statusLine(page)); tries++) {
    assert.ok(tries < 600, "the game did not end within 30 s of Escape");
    await sleep(50);
  }
}

test("late frames step the buffer down to the frame, enlarged by the browser; back at the pace it tries the sharper one", async () => {
  const page = await openGame(browser, server, "?trace", [], atFullHd(1));
  try {
    await page.waitFor(() => traceLines(page).length >= 10, 30000, "the game's first frames");
    await slowDown(page, 20);
    await page.waitFor(() => stepLines(page).length >= 1, 60000, "a step down");
    await slowDown(page, 1);
    assert.match(stepLines(page)[0], /^buffer 800 x 600 for 1428 x 1071 shown: [\d.]+ frames a second at 1600 x 1200$/);
    assert.deepEqual(await canvasState(page), { buffer: [800, 600], rendering: "auto" });
    assert.equal(saidLines(page).length, 1);
    assert.match(saidLines(page)[0], /^The game is drawn at 800 x 600 rather than 1600 x 1200, and enlarged by the browser, to keep sixty frames a second: this browser drew only [\d.]+ a second at 1600 x 1200/);
    await page.waitFor(() => stepLines(page).length >= 2, 30000, "a try of the sharper buffer");
    assert.match(stepLines(page)[1], /^buffer 1600 x 1200 for 1428 x 1071 shown: trying it after [\d.]+ frames a second at 800 x 600$/);
    // Late again: down again, and nothing more said.
    await slowDown(page, 20);
    await page.waitFor(() => stepLines(page).length >= 3, 60000, "a second step down");
    await slowDown(page, 1);
    assert.match(stepLines(page)[2], /^buffer 800 x 600 for 1428 x 1071 shown: [\d.]+ frames a second at 1600 x 1200$/);
    assert.equal(saidLines(page).length, 1, saidLines(page).join(" | "));
    console.log(`# ${stepLines(page).join(" | ")}`);
    await tap(page, Keys.escape);
    await gameOver(page);

    // The frames are the game's across the steps: every line the page traced is the replay tool's
    // for no keys, none lost or repeated.
    const lines = traceLines(page);
    const last = JSON.parse(lines.at(-1)).frame;
    const replayed = execFileSync(replay, ["--frames", String(last), join(scratch, "empty.txt")], { encoding: "utf8" })
      .trimEnd().split("\n");
    assert.equal(lines.length, last);
    for (let i = 0; i < last; i++) {
      // The page's last line ends its game with Escape; the replay tool's goes on.
      const expected = i === last - 1 ? replayed[i].replace('"end":null', '"end":"escape"') : replayed[i];
      assert.equal(lines[i], expected, `frame ${i + 1}`);
    }
    assert.deepEqual(page.console.filter((line) => line.type === "error" || line.type === "warning"), []);
  } finally {
    await page.close();
  }
});

test("on a 2x screen it steps down as far as it must, towards the frame", async () => {
  const page = await openGame(browser, server, "?trace", [], atFullHd(2));
  try {
    await page.waitFor(() => traceLines(page).length >= 10, 60000, "the game's first frames");
    await slowDown(page, 20);
    await page.waitFor(() => /^buffer 800 x 600 /.test(stepLines(page).at(-1) ?? ""), 60000, "the steps down to the frame");
    await slowDown(page, 1);
    console.log(`# ${stepLines(page).join(" | ")}`);
    let from = [3200, 2400];
    for (const line of stepLines(page)) {
      const m = line.match(/^buffer (\d+) x (\d+) for 2856 x 2142 shown: [\d.]+ frames a second at (\d+) x (\d+)$/);
      assert.ok(m, line);
      const [width, height, fromWidth, fromHeight] = m.slice(1).map(Number);
      assert.deepEqual([fromWidth, fromHeight], from, "each step from where the last went");
      assert.ok(width < fromWidth && width % 800 === 0 && height === width * 3 / 4, line);
      from = [width, height];
    }
    assert.deepEqual(await canvasState(page), { buffer: [800, 600], rendering: "auto" });
    assert.equal(saidLines(page).length, 1, saidLines(page).join(" | "));
  } finally {
    await page.close();
  }
});

test("a script played from the address keeps the buffer the shown size asks for, however late", async () => {
  const page = await openGame(browser, server, "?script=held.txt&trace", [], atFullHd(1));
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
