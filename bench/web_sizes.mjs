// Measures the page's pace at a table of window sizes and device pixel ratios in headless Chromium
// with WebGL on SwiftShader and the page composited in software (--use-angle=swiftshader-webgl), as
// Chromium runs WebGL on a machine without a usable GPU: the player's game with ?trace, its game
// frames a second counted over SECONDS (default 10) after a warm-up of WARM_UP seconds (default 3),
// the canvas's buffer and shown size at the end, and the lines the page said about its buffer.
// With ORVANTA_WEB_HELD=1 it plays a key script instead (?script=, Escape after ten minutes), which
// keeps the buffer the shown size asks for however late the frames come: what the page did before
// it stepped its buffer down, and what each buffer costs.
// Chromium runs on the cores given (taskset -c CORES, default all), so a measurement can keep away
// from other work on a shared machine; say how loaded it was beside the figures.
//
//   node bench/web_sizes.mjs WEB_BUILD [CORES] [SECONDS] [WARM_UP] [RUNS]
//   ORVANTA_WEB_SIZES="1920x1080@1 2560x1440@1" node bench/web_sizes.mjs build-web 11-14
//
// Builds nothing: run tests/web/build.sh (or ./test, ./play --web) first. A benchmark, not a test:
// the figures depend on the machine and its load.
import { chmodSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import { join } from "node:path";

import { launch } from "../tests/web/browser.mjs";
import { startServer } from "../tests/web/orvanta_page.mjs";

const [webBuild, cores = "", secondsText = "10", warmUpText = "3", runsText = "1"] = process.argv.slice(2);
if (!webBuild) {
  console.error("usage: node bench/web_sizes.mjs WEB_BUILD [CORES] [SECONDS] [WARM_UP] [RUNS]");
  process.exit(2);
}
const seconds = Number(secondsText), warmUp = Number(warmUpText), runs = Number(runsText);
const kSizes = (process.env.ORVANTA_WEB_SIZES ?? "800x600@1 1366x768@1 1920x1080@1 2560x1440@1 1920x1080@2")
  .split(/\s+/).filter(Boolean).map((text) => {
    const [, width, height, ratio] = text.match(/^(\d+)x(\d+)@([\d.]+)$/);
    return { width: Number(width), height: Number(height), ratio: Number(ratio) };
  });

// Chromium through taskset: every process it starts inherits the cores.
const wrapperFolder = mkdtempSync(join(tmpdir(), "orvanta-bench-"));
const held = process.env.ORVANTA_WEB_HELD === "1";
const scripts = join(wrapperFolder, "scripts");
mkdirSync(scripts);
writeFileSync(join(scripts, "held.txt"), "36000.1 down 27\n");
if (cores) {
  const wrapper = join(wrapperFolder, "chromium");
  const chromium = process.env.ORVANTA_CHROMIUM ?? "/usr/bin/chromium";
  writeFileSync(wrapper, `#!/bin/sh\nexec taskset -c ${cores} ${chromium} "$@"\n`);
  chmodSync(wrapper, 0o755);
  process.env.ORVANTA_CHROMIUM = wrapper;
}

// The game frames' times, and the buffer as the last frame found it.
const kCounter = `
window.bench = { frames: [] };
document.addEventListener("DOMContentLoaded", () => {
  const canvas = document.getElementById("game");
  canvas.addEventListener("orvanta-frame", () => bench.frames.push(performance.now()));
});
`;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function measure(server, size) {
  const browser = await launch(["--use-angle=swiftshader-webgl", `--window-size=${size.width},${size.height}`]);
  try {
    const page = await browser.newPage();
    // The window as test_fit.mjs sets it: exactly this many CSS pixels at this ratio.
    await page.send("Emulation.setDeviceMetricsOverride", {
      width: size.width, height: size.height, deviceScaleFactor: size.ratio, mobile: false,
      screenWidth: size.width, screenHeight: size.height,
    });
    await page.addInitScript(kCounter);
    await page.send("Page.bringToFront");
    await page.goto(`${server.origin}/${held ? "?script=held.txt&trace" : "?trace"}`);
    await page.waitFor(() => page.console.some((line) => line.text.startsWith('{"frame":')), 20000, "the first frame");
    await sleep(warmUp * 1000);
    const from = await page.evaluate("performance.now()");
    await sleep(seconds * 1000);
    const found = await page.evaluate(`(() => {
      const c = document.getElementById("game"), r = c.getBoundingClientRect();
      return { frames: bench.frames, buffer: [c.width, c.height],
               shown: [Math.round(r.width * devicePixelRatio), Math.round(r.height * devicePixelRatio)],
               window: [innerWidth, innerHeight, devicePixelRatio] };
    })()`);
    const counted = found.frames.filter((t) => t >= from && t < from + seconds * 1000).length;
    const said = page.console.filter((line) => !line.text.startsWith('{"frame":')).map((line) => line.text);
    return { fps: counted / seconds, ...found, said };
  } finally {
    await browser.closeAll();
  }
}

const server = await startServer(webBuild, scripts);
try {
  console.log(`${held ? "the buffer held (a script)" : "the player's game"}, cores ${cores || "all"}, ${seconds} s after ${warmUp} s, load average ${loadavg().map((l) => l.toFixed(1)).join(" ")}`);
  for (const size of kSizes) {
    for (let run = 0; run < runs; run++) {
      const r = await measure(server, size);
      console.log(`${size.width} x ${size.height} at ${size.ratio}: ${r.fps.toFixed(1)} game frames a second; ` +
                  `buffer ${r.buffer.join(" x ")}, shown ${r.shown.join(" x ")} (window ${r.window.join(" x ")}); ` +
                  `load ${loadavg()[0].toFixed(1)}${r.said.length ? "; said: " + r.said.join(" | ") : ""}`);
    }
  }
} finally {
  await server.close();
  rmSync(wrapperFolder, { recursive: true, force: true });
}
