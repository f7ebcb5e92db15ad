// The game's page as the browser checks and the pace measurement open it: served with any extra
// folders (key scripts), its trace lines parsed, frames read off the canvas when the game says
// they are on it, and the status line.
import { readFileSync } from "node:fs";
import { join } from "node:path";

import { serve } from "./browser.mjs";

// Runs in the page before its own scripts: notes each "orvanta-frame" (the frame number and when),
// keeps the canvas's pixels of the frames asked for in window.orvantaWanted, read while the canvas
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
    const rgba = context.getImageData(0, 0, copy.width, copy.height).data;
    let text = "";
    for (let i = 0; i < rgba.length; i += 8192) text += String.fromCharCode.apply(null, rgba.subarray(i, i + 8192));
    orvantaGrabs.push({ frame: e.detail, rgba: btoa(text) });
  });
});
`;

export async function startServer(webBuild, ...folders) {
  return serve([webBuild, ...folders]);
}

// A new tab on the page with `query` ("?trace", "?script=a.txt&trace"); `grab` lists the frames
// whose pixels to keep; `setUp(page)` runs before the page loads (an emulated device, a stand-in);
// `folder` is where on the server the page is ("/game"), the top by default.
export async function openGame(browser, server, query = "", grab = [], setUp = async () => {}, folder = "") {
  const page = await browser.newPage();
  await setUp(page);
  await page.addInitScript(`window.orvantaWanted = ${JSON.stringify(grab)};` + kWatcher);
  await page.send("Page.bringToFront");
  await page.goto(`${server.origin}${folder}/orvanta.html${query}`);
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

// The grabbed frames' RGBA bytes, in the order grabbed: [{frame, rgba: Buffer}].
export async function grabs(page) {
  const list = await page.evaluate("orvantaGrabs");
  return list.map((grab) => ({ frame: grab.frame, rgba: Buffer.from(grab.rgba, "base64") }));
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
