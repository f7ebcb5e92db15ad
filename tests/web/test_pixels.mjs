// The same pixels: frames 1 and 90 of the README's pictures (tools/screenshots.sh: Enter before
// frame 1's Enter query; by frame 90 the ball has struck a brick, which turns and fades), read off
// the page's canvas in headless Chromium (SwiftShader), against the replay tool's frames on Mesa's
// llvmpipe. The two renderers round a few things apart, and the bounds below are what they measure:
// - the turning background is sampled bilinearly, and along the edges of its squares SwiftShader
//   weighs the texels with more precision than llvmpipe: a step of 1 in one channel;
// - a translucent draw (the fading brick) is blended in floats by SwiftShader and in bytes by
//   llvmpipe: again a step of 1, now and then 2 or 3;
// - where a corner of the turning brick grazes a pixel centre, the two rasterise its edge a
//   subpixel apart: two pixels of frame 90 are covered by one and not the other.
//   node test_pixels.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";

import { launch } from "./browser.mjs";
import { readPng } from "./png.mjs";
import { grabs, openGame, startServer } from "./orvanta_page.mjs";

const [webBuild, replay] = process.argv.slice(2);
const scratch = mkdtempSync(join(tmpdir(), "orvanta-web-pixels-"));
after(() => rmSync(scratch, { recursive: true, force: true }));

// Per frame: how many pixels may differ at all, by more than 1, by more than 3; the box the
// latter must lie in (the struck brick's cell, (320, 180) to (400, 210), and its turning corners).
const kBounds = {
  1: { differing: 2336, over1: 0, over3: 0 },
  90: { differing: 4784, over1: 40, over3: 2, box: { x0: 300, y0: 150, x1: 420, y1: 240 } },
};

function compare(web, native) {
  const found = { differing: 0, over1: 0, over3: 0, largest: 0, outside: [] };
  for (let p = 0; p < 800 * 600; p++) {
    let step = 0;
    for (let c = 0; c < 3; c++) step = Math.max(step, Math.abs(web[p * 4 + c] - native[p * 4 + c]));
    if (step === 0) continue;
    found.differing += 1;
    found.largest = Math.max(found.largest, step);
    if (step > 1) found.over1 += 1;
    if (step > 3) found.over3 += 1;
    if (step > 3) found.outside.push([p % 800, Math.floor(p / 800), step]);
  }
  return found;
}

test("frames 1 and 90 on the canvas are the native frames, but for the renderers' rounding", async () => {
  const script = join(scratch, "struck-brick.txt");
  writeFileSync(script, "1.3 down 13\n2 up 13\n");
  execFileSync(replay, ["--frames", "90", "--png", `1:${scratch}/native-1.png`, "--png", `90:${scratch}/native-90.png`, script],
               { stdio: ["ignore", "ignore", "inherit"] });
  const server = await startServer(webBuild, scratch);
  const browser = await launch();
  try {
    const page = await openGame(browser, server, "?script=struck-brick.txt", [1, 90]);
    let frames = [];
    for (let i = 0; i < 600 && frames.length < 2; i++) {
      frames = await grabs(page);
      if (frames.length < 2) await new Promise((resolve) => setTimeout(resolve, 100));
    }
    assert.equal(frames.length, 2, "frames 1 and 90 were not both shown");
    for (const { frame, rgba } of frames) {
      const found = compare(rgba, readPng(`${scratch}/native-${frame}.png`).rgba);
      const bound = kBounds[frame];
      console.log(`# frame ${frame}: ${found.differing} pixels differ, ${found.over1} by more than 1, ` +
                  `${found.over3} by more than 3 (at most ${found.largest})`);
      assert.ok(found.differing <= bound.differing, `frame ${frame}: ${found.differing} pixels differ`);
      assert.ok(found.over1 <= bound.over1, `frame ${frame}: ${found.over1} by more than 1`);
      assert.ok(found.over3 <= bound.over3, `frame ${frame}: ${found.over3} by more than 3`);
      for (const [x, y, step] of found.outside) {
        const { x0, y0, x1, y1 } = bound.box;
        assert.ok(x >= x0 && x < x1 && y >= y0 && y < y1, `frame ${frame}: (${x}, ${y}) differs by ${step}`);
      }
    }
  } finally {
    await browser.closeAll();
    await server.close();
  }
});
