// The game's page as the browser checks and the pace measurement open it: served with any extra
// folders (key scripts), its trace lines parsed, frames read off the canvas when the game says
// they are on it, and the status line.
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { serve } from "./browser.mjs";

// The site the web build makes (WEB_BUILD/site): the page and its files, served as they are.
export const kSiteFiles = ["index.html", "orvanta-page.js", "orvanta-share.js", "orvanta-fit.js", "orvanta.js", "orvanta.wasm"];
export const siteOf = (webBuild) => join(webBuild, "site");
// What the browser asks the server for, the page served from `folder`: the page as the folder's
// address, the rest by name.
export const sitePaths = (folder = "") => kSiteFiles.map((name) => `${folder}/${name === "index.html" ? "" : name}`);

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
// file has played (or been refused) and the frames it plays: [{file, frames, line}].
export function verdictRows(verdicts) {
  const rows = readFileSync(join(verdicts, "verdicts.txt"), "utf8").split("\n").filter((row) => row && !row.startsWith("#"));
  return rows.map((row) => {
    const [, name, status, frames, line] = row.match(/^(\S+)\s+(\d+)\s+(\d+)\s+(.*)$/);
    const file = `${name}.rec`;
    // A recording played whole says how many checkpoints its game passed: those up to its end.
    const passed = readFileSync(join(verdicts, file), "latin1").split("\n")
      .filter((text) => / checkpoint /.test(text) && Number(text.split(" ")[0]) <= Number(frames)).length;
    const shown = {
      0: `Game over \u2014 '${file}' played, its ${passed} checkpoints passed`,
      2: `cannot play the script '${file}': ${line}`,
      5: `cannot play the script '${file}': ${line}`,
      6: `'${file}': ${line}`,
    }[status];
    return { file, frames: Number(frames), line: shown };
  });
}
