// The game's page as the browser checks and the pace measurement open it: served with any extra
// folders (key scripts), its trace lines parsed, frames read off the canvas when the game says
// they are on it, and the status line.
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { serve } from "./browser.mjs";

// The site the web build makes (WEB_BUILD/site): the page and its files, served as they are.
export const kSiteFiles = ["index.html", "orvanta-page.js", "orvanta-words.js", "orvanta-share.js", "orvanta-fit.js",
  "orvanta.js", "orvanta.wasm", "orvanta.webmanifest", "orvanta-192.png", "orvanta-512.png", "orvanta-worker.js"];
export const siteOf = (webBuild) => join(webBuild, "site");
// What the browser asks the server for, the page served from `folder`: the page as the folder's
// address (and by its name, as the service worker keeps it), the rest by name.
export const sitePaths = (folder = "") => [`${folder}/`, ...kSiteFiles.map((name) => `${folder}/${name}`)];

// Resolves once a service worker controls `page`, with the worker's address.
export async function workerControls(page) {
  return page.evaluate(`(async () => {
    await navigator.serviceWorker.ready;
    for (let i = 0; i < 200 && !navigator.serviceWorker.controller; i++) await new Promise((r) => setTimeout(r, 50));
    return navigator.serviceWorker.controller ? navigator.serviceWorker.controller.scriptURL : null;
  })()`);
}

// Runs in the page before its own scripts: notes each "orvanta-frame" (the frame number and when),
// keeps the frame's pixels of the frames asked for in window.orvantaWanted (the canvas holds it
// enlarged in whole blocks), read while the canvas
// still holds them, and notes the directive of each content security policy violation.
const kWatcher = `
window.orvantaFrames = [];
window.orvantaViolations = [];
document.addEventListener("securitypolicyviolation", (e) => orvantaViolations.push(e.effectiveDirective));
window.orvantaGrabs = [];
window.orvantaWanted = window.orvantaWanted || [];
window.orvantaKeys = [];
window.addEventListener("keydown", (e) => orvantaKeys.push([e.code, e.defaultPrevented]));
document.addEventListener("DOMContentLoaded", () => {
  const canvas = document.getElementById("game");
  canvas.addEventListener("orvanta-frame", (e) => {
    orvantaFrames.push([e.detail, performance.now()]);
    if (!orvantaWanted.includes(e.detail)) return;
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext("2d");
    context.drawImage(canvas, 0, 0);
    const big = context.getImageData(0, 0, copy.width, copy.height).data;
    // The canvas holds the frame enlarged k times: each frame pixel is the top-left of its block,
    // and a block with any pixel of another colour is counted.
    const k = canvas.width / 800;
    const rgba = new Uint8Array(800 * 600 * 4);
    let uneven = 0;
    for (let y = 0; y < 600; y++) {
      for (let x = 0; x < 800; x++) {
        const at = ((y * k) * copy.width + x * k) * 4;
        rgba.set(big.subarray(at, at + 4), (y * 800 + x) * 4);
        let even = true;
        for (let dy = 0; dy < k && even; dy++) {
          for (let dx = 0; dx < k; dx++) {
            const p = at + (dy * copy.width + dx) * 4;
            if (big[p] !== big[at] || big[p + 1] !== big[at + 1] || big[p + 2] !== big[at + 2]) even = false;
          }
        }
        if (!even) uneven++;
      }
    }
    let text = "";
    for (let i = 0; i < rgba.length; i += 8192) text += String.fromCharCode.apply(null, rgba.subarray(i, i + 8192));
    orvantaGrabs.push({ frame: e.detail, k, uneven, rgba: btoa(text) });
  });
});
`;

export async function startServer(webBuild, ...folders) {
  return serve([siteOf(webBuild), ...folders]);
}

// A new tab on the page with `query` ("?trace", "?script=a.txt&trace"); `grab` lists the frames
// whose pixels to keep; `setUp(page)` runs before the page loads (an emulated device, a stand-in);
// `folder` is where on the server the page is ("/game"), the top by default.
export async function openGame(browser, server, query = "", grab = [], setUp = async () => {}, folder = "") {
  const page = await browser.newPage();
  await setUp(page);
  await page.addInitScript(`window.orvantaWanted = ${JSON.stringify(grab)};` + kWatcher);
  await page.send("Page.bringToFront");
  await page.goto(`${server.origin}${folder}/${query}`);
  return page;
}

// The state lines the page has printed so far, parsed.
export function traceLines(page) {
  return page.console.filter((line) => line.type === "log" && line.text.startsWith('{"frame":')).map((line) => line.text);
}

export function states(page) {
  return traceLines(page).map((text) => JSON.parse(text));
}

export const statusLine = (page) => page.evaluate(`document.getElementById("line").textContent`);

// The grabbed frames' RGBA bytes, 800 x 600, in the order grabbed: [{frame, rgba: Buffer, k, uneven}],
// k the canvas's enlargement and uneven the blocks that were not one colour.
export async function grabs(page) {
  const list = await page.evaluate("orvantaGrabs");
  return list.map((grab) => ({ frame: grab.frame, k: grab.k, uneven: grab.uneven, rgba: Buffer.from(grab.rgba, "base64") }));
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until `page` has run `count` frames after the `from`-th (by default, from now): told by its
// state lines (a page opened with ?trace), or with `shown` by the frames the watcher saw on the
// canvas. Fails after `timeout` ms, which by default leaves a slow software renderer time enough.
// Returns the states of the frames waited for (none with `shown`).
export async function awaitFrames(page, count, { from, shown = false, timeout } = {}) {
  if (!shown) {
    const first = from ?? traceLines(page).length;
    await page.waitFor(() => traceLines(page).length >= first + count, timeout ?? 20000 + count * 100, `${first + count} frames`);
    return states(page).slice(first);
  }
  const seen = () => page.evaluate("orvantaFrames.length");
  const first = from ?? (await seen());
  const limit = timeout ?? 30000;
  for (const start = Date.now(); (await seen()) < first + count; await sleep(50)) {
    if (Date.now() - start > limit) throw new Error(`fewer than ${first + count} frames shown within ${limit / 1000} s`);
  }
  return [];
}

// Key events as a keyboard sends them through Chromium (code, key, Windows' code).
export const Keys = {
  right: { key: "ArrowRight", code: "ArrowRight", keyCode: 39 },
  left: { key: "ArrowLeft", code: "ArrowLeft", keyCode: 37 },
  enter: { key: "Enter", code: "Enter", keyCode: 13, text: "\r" },
  numpadEnter: { key: "Enter", code: "NumpadEnter", keyCode: 13, text: "\r" },
  escape: { key: "Escape", code: "Escape", keyCode: 27 },
  a: { key: "a", code: "KeyA", keyCode: 65, text: "a" },
  w: { key: "w", code: "KeyW", keyCode: 87, text: "w" },
};

// Down and up, a moment apart.
export async function tap(page, key) {
  await page.key("keyDown", key);
  await sleep(50);
  await page.key("keyUp", key);
}

// The rows of tests/recording_verdicts/verdicts.txt, each with the line the page shows after the
// file has played (or been refused) and the frames it plays: [{file, frames, line}]. The page shows
// the verdict's line as the desktop and the replay tool say it, "Game over — " first when the game
// played to its end; a reader's detail goes to the console alone.
export function verdictRows(verdicts) {
  const rows = readFileSync(join(verdicts, "verdicts.txt"), "utf8").split("\n").filter((row) => row && !row.startsWith("#"));
  return rows.map((row) => {
    const [, name, status, frames, line] = row.match(/^(\S+)\s+(\d+)\s+(\d+)\s+(.*)$/);
    const file = `${name}.rec`;
    const said = line.replace("NAME", `'${file}'`);
    return { file, frames: Number(frames), line: status === "0" ? `Game over \u2014 ${said}` : said };
  });
}
