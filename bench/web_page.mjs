// Measures the browser version in headless Chromium (SwiftShader), on this machine:
// - the page's files, plain and gzip-compressed (level 9), and their sum;
// - the time from navigation to the first frame on the canvas, for a fresh browser (cold) and for
//   later loads in the same browser (warm, the compiled WebAssembly cached), median of each;
// - the pace over SECONDS (default 20): game frames a second, and how many animation frames ran
//   no, one or more game frames, with the display's 60 Hz and with the frame rate limit lifted.
// The times and the pace are taken twice: with the page composited on SwiftShader as the checks
// run it, and with the page composited in software and WebGL alone on SwiftShader
// (--use-angle=swiftshader-webgl), as Chromium runs WebGL where it has no GPU to composite with.
// On a 2-core machine the compositing costs SwiftShader some of the display's frames.
//
//   node bench/web_page.mjs WEB_BUILD [SECONDS]
// Builds nothing: run tests/web/build.sh (or ./test, ./play --web) first. Prints one line per figure.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import { launch, serve } from "../tests/web/browser.mjs";
import { kSiteFiles, siteOf } from "../tests/web/orvanta_page.mjs";

const [webBuild, secondsText = "20"] = process.argv.slice(2);
if (!webBuild) {
  console.error("usage: node bench/web_page.mjs WEB_BUILD [SECONDS]");
  process.exit(2);
}
const seconds = Number(secondsText);

// Notes every game frame (the page's "orvanta-frame") and every animation frame, so each animation
// frame can be told how many game frames ran since the one before.
const kCounter = `
window.bench = { game: [], animation: [] };
document.addEventListener("DOMContentLoaded", () => {
  document.getElementById("game").addEventListener("orvanta-frame", () => bench.game.push(performance.now()));
  const tick = (t) => { bench.animation.push(performance.now()); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
});
`;

function sizes() {
  let plain = 0, packed = 0;
  for (const name of kSiteFiles) {
    const bytes = readFileSync(join(siteOf(webBuild), name));
    const gz = gzipSync(bytes, { level: 9 }).length;
    console.log(`size ${name}: ${bytes.length} bytes, ${gz} gzip`);
    plain += bytes.length;
    packed += gz;
  }
  console.log(`size all of them: ${plain} bytes, ${packed} gzip (${(packed / 1024).toFixed(1)} KiB)`);
}

async function openPage(browser, server) {
  const page = await browser.newPage();
  await page.addInitScript(kCounter);
  await page.send("Page.bringToFront");
  await page.goto(`${server.origin}/`);
  return page;
}

async function firstFrame(page) {
  for (let i = 0; i < 400; i++) {
    const first = await page.evaluate("bench.game[0] ?? null");
    if (first !== null) return first;
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
  throw new Error("no frame within 10 s");
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

async function startUp(server, label, flags) {
  const cold = [], warm = [];
  for (let run = 0; run < 5; run++) {
    const browser = await launch(flags);
    try {
      cold.push(await firstFrame(await openPage(browser, server)));
      warm.push(await firstFrame(await openPage(browser, server)));
    } finally {
      await browser.closeAll();
    }
  }
  const show = (list) => list.map((ms) => ms.toFixed(0)).join(", ");
  console.log(`first frame, ${label}, fresh browser: median ${median(cold).toFixed(0)} ms (${show(cold)})`);
  console.log(`first frame, ${label}, page loaded again: median ${median(warm).toFixed(0)} ms (${show(warm)})`);
}

async function pace(server, label, flags) {
  const browser = await launch(flags);
  try {
    const page = await openPage(browser, server);
    await firstFrame(page);
    await new Promise((resolve) => setTimeout(resolve, 2000));  // past the start-up
    const from = await page.evaluate("performance.now()");
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const { game, animation } = await page.evaluate("bench");
    const to = from + seconds * 1000;
    const games = game.filter((t) => t >= from && t < to);
    const frames = animation.filter((t) => t >= from && t < to);
    const runs = [0, 0, 0];  // animation frames with no, one, more game frames
    let g = 0;
    while (g < game.length && game[g] < frames[0]) g++;
    for (let a = 1; a < frames.length; a++) {
      let count = 0;
      for (; g < game.length && game[g] < frames[a]; g++) count++;
      runs[Math.min(count, 2)] += 1;
    }
    console.log(`pace, ${label}: ${(games.length / seconds).toFixed(2)} game frames a second over ${seconds} s; ` +
                `${(frames.length / seconds).toFixed(1)} animation frames a second, of which ${runs[0]} ran no game ` +
                `frame, ${runs[1]} one, ${runs[2]} more than one`);
  } finally {
    await browser.closeAll();
  }
}

sizes();
const server = await serve([siteOf(webBuild)]);
try {
  const compositings = [
    ["composited on SwiftShader", []],
    ["composited in software", ["--use-angle=swiftshader-webgl"]],
  ];
  for (const [label, flags] of compositings) {
    await startUp(server, label, flags);
    await pace(server, `${label}, the display's 60 Hz`, flags);
    await pace(server, `${label}, frame rate limit lifted`, [...flags, "--disable-frame-rate-limit", "--disable-gpu-vsync"]);
  }
} finally {
  await server.close();
}
