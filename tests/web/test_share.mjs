// Sharing games through the page. A file picked with "Watch a recording" or dropped on the page
// takes the place of the game being played and plays as the replay tool plays it, with the verdict
// the game's one reader gives (the whole table of tests/recording_verdicts, through the picker).
// "Download this game", once a game of the player's is over, gives a recording of it that
// orvanta-replay passes, frame for frame the game the page showed, under the page's policy.
//   node test_share.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, truncateSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";

import { launch } from "./browser.mjs";
import { Keys, awaitFrames, openGame, sleep, startServer, statusLine, tap, traceLines, verdictRows } from "./orvanta_page.mjs";

const [webBuild, replay, sourceDir] = process.argv.slice(2).map((path) => resolve(path));
const corpus = join(sourceDir, "tests/replay_corpus");
const verdicts = join(sourceDir, "tests/recording_verdicts");
const kOverLine = "Game over \u2014 press Enter to play again";
const kLeadOn = " \u2014 press Enter to play a new game";

const downloads = mkdtempSync(join(tmpdir(), "orvanta-web-share-"));
let server, browser;

before(async () => {
  server = await startServer(webBuild);
  browser = await launch();
  await browser.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
});

after(async () => {
  await browser?.closeAll();
  await server?.close();
  rmSync(downloads, { recursive: true, force: true });
});

// The picker given `path` (absolute: Chromium reads a relative one from its own folder), as a
// player choosing the file in the browser's dialog.
async function pick(page, path) {
  const { root } = await page.send("DOM.getDocument");
  const { nodeId } = await page.send("DOM.querySelector", { nodeId: root.nodeId, selector: "#watch-file" });
  assert.ok(nodeId, "no file picker on the page");
  await page.send("DOM.setFileInputFiles", { nodeId, files: [path] });
}

// `path` dragged from the desktop and dropped at (x, y) of the page, through Chromium's own drag
// and drop.
async function drop(page, path, x, y) {
  const data = { items: [], files: [path], dragOperationsMask: 1 };
  for (const type of ["dragEnter", "dragOver", "drop"]) await page.send("Input.dispatchDragEvent", { type, x, y, data });
}

// Waits for the status line to satisfy `test`, and returns it.
async function lineWhen(page, test, ms, what) {
  let shown = "";
  for (const until = Date.now() + ms; Date.now() < until; await sleep(100)) {
    shown = await statusLine(page);
    if (test(shown)) return shown;
  }
  assert.fail(`${what}: the line is ${JSON.stringify(shown)} after ${ms} ms`);
}

// What orvanta-replay prints for `path`; it throws when the tool's status is not 0.
function replayLines(path) {
  return execFileSync(replay, [path], { encoding: "utf8", maxBuffer: 1 << 26 }).trimEnd().split("\n");
}

// The trace lines of the game started last, after the first `skip` lines of the console: from the
// last frame 1 on.
function lastGameLines(page, skip = 0) {
  const lines = page.console.slice(skip).filter((line) => line.type === "log" && line.text.startsWith('{"frame":')).map((line) => line.text);
  const first = lines.findLastIndex((line) => line.startsWith('{"frame":1,'));
  return first < 0 ? [] : lines.slice(first);
}

const link = (page) => page.evaluate(`(() => {
  const a = document.getElementById("download-game");
  return { shown: !a.hidden && a.getClientRects().length > 0, text: a.textContent, download: a.download, href: a.href };
})()`);

test("a recording picked while a game is played takes its place and plays as the replay tool plays it", async () => {
  const page = await openGame(browser, server, "?trace");
  await awaitFrames(page, 30, { from: 0, timeout: 60000 });
  const file = join(corpus, "played_on_linux.rec");
  await pick(page, file);
  await lineWhen(page, (text) => text === "Watching 'played_on_linux.rec' \u2014 Escape stops it", 20000, "watching");
  const want = replayLines(file);
  const checkpoints = readFileSync(file, "utf8").split("\n").filter((line) => / checkpoint /.test(line)).length;
  const verdict = await lineWhen(page, (text) => text.startsWith("Game over"), 120000, "the verdict");
  assert.equal(verdict, `Game over \u2014 'played_on_linux.rec': played, its ${checkpoints} checkpoints passed${kLeadOn}`);
  assert.deepEqual(lastGameLines(page), want);
  assert.ok(traceLines(page).length > want.length, "the player's game never showed");
  // The player's game was stopped, not over: there is no game to download.
  assert.equal((await link(page)).shown, false);
  assert.deepEqual(page.exceptions, []);
  assert.deepEqual(await page.evaluate("orvantaViolations"), []);
  await page.close();
});

test("a file dropped anywhere on the page plays the same way; one that is no recording gets the reader's refusal", async () => {
  const rows = Object.fromEntries(verdictRows(verdicts).map((row) => [row.file, row]));
  const page = await openGame(browser, server, "?trace&fast");
  const address = await page.evaluate("location.href");
  await awaitFrames(page, 10, { from: 0, timeout: 60000 });
  // Onto the game, onto the status line beside or below it, onto the page's margin.
  const middle = (id) => `(() => { const r = document.getElementById("${id}").getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()`;
  const cases = [
    { file: "good.rec", at: await page.evaluate(middle("game")) },
    { file: "nul.rec", at: await page.evaluate(middle("line")) },
    { file: "crlf.rec", at: [2, 2] },
  ];
  for (const c of cases) {
    const row = rows[c.file];
    const before = page.console.length;
    await drop(page, join(verdicts, c.file), ...c.at);
    const shown = await lineWhen(page, (text) => text.includes(`'${c.file}'`) && !text.startsWith("Watching "), 60000, c.file);
    assert.equal(shown, row.line, c.file);
    // The player's game may show a few more frames while the file is read.
    assert.equal(lastGameLines(page, before).length, row.frames, c.file);
    // A refusal takes the game's place, as a ?script= does; the next file brings the game back.
    const canvasShown = await page.evaluate(`getComputedStyle(document.getElementById("game")).display !== "none"`);
    assert.equal(canvasShown, row.frames > 0, c.file);
  }
  // The browser did not open a dropped file in place of the page.
  assert.equal(await page.evaluate("location.href"), address);
  assert.deepEqual(page.exceptions, []);
  await page.close();
});

// A film dropped by mistake is not copied into the game's memory to be refused there.
test("a file larger than any recording is refused before it is read, and the game goes on", async () => {
  const folder = mkdtempSync(join(tmpdir(), "orvanta-web-share-large-"));
  const film = join(folder, "holiday.mp4");
  writeFileSync(film, "");
  truncateSync(film, 64 * 1024 * 1024 + 1);  // sparse: no disk taken
  try {
    const page = await openGame(browser, server, "?trace");
    await awaitFrames(page, 10, { from: 0, timeout: 60000 });
    await pick(page, film);
    const line = "cannot play the recording 'holiday.mp4': 67108865 bytes is more than a recording holds (67108864 at most)";
    await lineWhen(page, (text) => text === line, 20000, "the refusal");
    assert.deepEqual(page.console.filter((entry) => entry.type === "error").map((entry) => entry.text), [line]);
    await awaitFrames(page, 30, { timeout: 60000 });
    assert.equal(lastGameLines(page).length, traceLines(page).length, "the player's game started again");
    await page.close();
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});

// The picker reads each file of the verdict table with the game's one reader, as ?script= does:
// the same line and frames as the game and the replay tool give. Picked one after another, each in
// place of the last, after a game of the player's whose link stays meanwhile.
test("through the picker every recording of the verdict table gets the reader's verdict", async () => {
  const page = await openGame(browser, server, "?trace&fast");
  await awaitFrames(page, 10, { from: 0, timeout: 60000 });
  await tap(page, Keys.escape);
  await lineWhen(page, (text) => text === kOverLine, 20000, "the game's end");
  const offered = await link(page);
  assert.ok(offered.shown);
  for (const row of verdictRows(verdicts)) {
    const before = page.console.length;
    await pick(page, join(verdicts, row.file));
    const shown = await lineWhen(page, (text) => text.includes(`'${row.file}'`) && !text.startsWith("Watching "), 60000, row.file);
    assert.equal(shown, row.line, row.file);
    assert.equal(lastGameLines(page, before).length, row.frames, row.file);
  }
  assert.deepEqual(await link(page), offered, "watching took the player's game away");
  assert.deepEqual(page.exceptions, []);
  await page.close();
});

// Waits for the one finished download in the folder and returns its path.
async function downloaded(ms) {
  for (const until = Date.now() + ms; Date.now() < until; await sleep(100)) {
    const names = readdirSync(downloads);
    if (names.length === 1 && !names[0].endsWith(".crdownload")) return join(downloads, names[0]);
  }
  assert.fail(`no download within ${ms} ms: ${readdirSync(downloads).join(" ")}`);
}

// A real click, as the player's: the link scrolled into view first, as the player would.
async function clickLink(page) {
  const [x, y] = await page.evaluate(`(() => {
    const a = document.getElementById("download-game");
    a.scrollIntoView({ block: "center" });
    const r = a.getBoundingClientRect();
    return [r.x + r.width / 2, r.y + r.height / 2];
  })()`);
  for (const type of ["mousePressed", "mouseReleased"]) {
    await page.send("Input.dispatchMouseEvent", { type, x, y, button: "left", clickCount: 1 });
  }
}

// Two ways a game ends: Escape, and the last ball lost (the bat kept away from every ball).
const kEndings = [
  {
    name: "Escape",
    async play(page) {
      await tap(page, Keys.enter);
      await page.key("keyDown", Keys.right);
      await awaitFrames(page, 40, { timeout: 60000 });
      await page.key("keyUp", Keys.right);
      await awaitFrames(page, 20, { timeout: 60000 });
      await tap(page, Keys.escape);
    },
  },
  {
    name: "the last ball lost",
    async play(page) {
      await page.key("keyDown", Keys.left);
      for (const until = Date.now() + 180000; (await statusLine(page)) === "" && Date.now() < until; await sleep(1000)) {
        await tap(page, Keys.enter);
      }
      await page.key("keyUp", Keys.left);
    },
  },
];

for (const ending of kEndings) {
  test(`after a game ended by ${ending.name}, "Download this game" gives a recording orvanta-replay passes`, async () => {
    const version = readFileSync(join(sourceDir, "CMakeLists.txt"), "utf8").match(/^project\(\S+ VERSION (\S+)/m)[1];
    const page = await openGame(browser, server, "?trace");
    await awaitFrames(page, 20, { from: 0, timeout: 60000 });
    assert.equal((await link(page)).shown, false, "a link before any game is over");
    await ending.play(page);
    await lineWhen(page, (text) => text === kOverLine, 30000, "the game's end");
    const offered = await link(page);
    assert.ok(offered.shown, "no link after the game");
    assert.equal(offered.text, "Download this game");
    assert.match(offered.download, /^orvanta-\d{4}-\d\d-\d\d-\d{6}\.orvanta-game$/);
    assert.match(offered.href, /^blob:/);
    await clickLink(page);
    const file = await downloaded(20000);
    const bytes = readFileSync(file, "utf8");
    assert.equal(bytes.split("\n")[0], `recording 1 orvanta ${version} web rules 1`);
    // The tool passes it (status 0, every checkpoint), and its game is the one the page showed.
    assert.deepEqual(replayLines(file), traceLines(page));
    assert.match(traceLines(page).at(-1), ending.name === "Escape" ? /"end":"escape"/ : /"end":"lost"/);
    // A blob: address made by the page itself: no policy violation, nothing fetched.
    assert.deepEqual(await page.evaluate("orvantaViolations"), []);
    assert.ok(page.urls.every((url) => url.startsWith(server.origin)), page.urls.join(" "));
    // The link stays through the next game, and gives that one once it is over.
    await tap(page, Keys.enter);
    await lineWhen(page, (text) => text === "", 20000, "the next game");
    assert.deepEqual(await link(page), offered, "the next game took the last one's link away");
    await awaitFrames(page, 10, { timeout: 60000 });
    await tap(page, Keys.escape);
    await lineWhen(page, (text) => text === kOverLine, 20000, "the next game's end");
    const next = await link(page);
    assert.ok(next.shown && next.href !== offered.href, "the link is not the next game's");
    rmSync(file);
    await page.close();
  });
}
