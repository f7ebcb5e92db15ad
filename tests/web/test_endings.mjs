// Every ending of the page leads on. After a recording (or key script) watched to its end, after
// Escape while watching, and after a picked file that is not a recording at all, Enter, a tap on
// the game and a pad's A each play a new game of the player's, and the line says how in the words
// of the hands in use; a file that is not a recording is said so in a player's words (no "script",
// no "UTF-8"), and one picked while a game is played leaves that game going. Of two files picked
// one after the other, the latest plays, however long the first takes to read. A pad the browser
// gives broken is said in one line at most, and the game goes on with the keys.
//   node test_endings.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, truncateSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";

import { launch } from "./browser.mjs";
import { Keys, openGame, sleep, startServer, states, statusLine, tap, traceLines } from "./orvanta_page.mjs";

const [webBuild, , sourceDir] = process.argv.slice(2).map((path) => resolve(path));
const corpus = join(sourceDir, "tests/replay_corpus");
const files = mkdtempSync(join(tmpdir(), "orvanta-web-endings-"));
// A key script whose game ends in its first frame: watched to its end at once.
const oneFrame = join(files, "one_frame.txt");
// A picture: no recording at all, its first byte not even text.
const picture = join(sourceDir, "assets/icon/orvanta-16.png");
let server, browser;

before(async () => {
  writeFileSync(oneFrame, "1.4 down 27\n");
  server = await startServer(webBuild);
  browser = await launch();
});

after(async () => {
  await browser?.closeAll();
  await server?.close();
  rmSync(files, { recursive: true, force: true });
});

async function pick(page, ...paths) {
  const { root } = await page.send("DOM.getDocument");
  const { nodeId } = await page.send("DOM.querySelector", { nodeId: root.nodeId, selector: "#watch-file" });
  for (const path of paths) await page.send("DOM.setFileInputFiles", { nodeId, files: [path] });
}

async function lineWhen(page, test, what, ms = 30000) {
  let line = "";
  for (const until = Date.now() + ms; Date.now() < until; await sleep(100)) {
    line = await statusLine(page);
    if (test(line)) return line;
  }
  assert.fail(`${what}: the line is ${JSON.stringify(line)}`);
}

async function frames(page, count) {
  const from = traceLines(page).length;
  await page.waitFor(() => traceLines(page).length >= from + count, 30000 + count * 100, `${count} frames`);
  return states(page).slice(from);
}

// A standard pad whose buttons the test presses: window.orvantaPad, seen through getGamepads.
const kPad = `
window.orvantaPad = { index: 0, id: "stand-in pad", connected: true, mapping: "standard",
  buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })), axes: [0, 0, 0, 0] };
Object.defineProperty(Navigator.prototype, "getGamepads", { value: () => [window.orvantaPad] });
`;

async function touchGame(page) {
  const at = await page.evaluate(`(() => { const r = document.getElementById("game").getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
  await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at] });
  await sleep(60);
  await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function touchEnd(page) {
  const at = await page.evaluate(`(() => { const r = document.getElementById("end").getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
  await page.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at] });
  await sleep(60);
  await page.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

async function padButton(page, i) {
  await page.evaluate(`orvantaPad.buttons[${i}].pressed = true`);
  await sleep(150);
  await page.evaluate(`orvantaPad.buttons[${i}].pressed = false`);
}

// The three ways on, each with the words its hands give the line, and their way to stop.
const kWays = [
  { name: "Enter", words: "press Enter to", go: (page) => tap(page, Keys.enter), stop: (page) => tap(page, Keys.escape) },
  { name: "a tap on the game", words: "tap the game to", go: touchGame, stop: touchEnd,
    setUp: (page) => page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 }) },
  { name: "a pad's A", words: "press A to", setUp: (page) => page.addInitScript(kPad),
    go: (page) => padButton(page, 0), stop: (page) => padButton(page, 8) },
];

// The endings, each brought about while the player's game is played.
const kEndings = [
  { name: "a key script watched to its end", async end(page) {
    await pick(page, oneFrame);
    return "Game over \u2014 'one_frame.txt': played to its end";
  } },
  { name: "Escape while watching", async end(page, way) {
    await pick(page, join(corpus, "long_game.txt"));
    await lineWhen(page, (line) => line.startsWith("Watching 'long_game.txt'"), "watching");
    await frames(page, 20);
    await way.stop(page);
    return /^Watching 'long_game\.txt' stopped at frame \d+ \(Escape\)$/;
  } },
  { name: "a picture picked after the game", async end(page, way) {
    await way.stop(page);
    await lineWhen(page, (line) => line.startsWith("Game over"), "the game's end");
    await pick(page, picture);
    return "'orvanta-16.png' is not a recording of this game";
  } },
];

for (const way of kWays) {
  test(`after each ending, ${way.name} plays a new game`, async () => {
    const page = await openGame(browser, server, "?trace", [], async (p) => way.setUp?.(p));
    await frames(page, 10);
    // The hands in use tell the page what to say: a touch or a pad's button before any ending.
    if (way.name !== "Enter") {
      await way.go(page);
      await frames(page, 5);
    }
    for (const ending of kEndings) {
      const verdict = await ending.end(page, way);
      const line = await lineWhen(page, (text) => text.endsWith(" to play a new game"), ending.name);
      const said = line.slice(0, line.length - ` \u2014 ${way.words} play a new game`.length);
      assert.equal(line.slice(said.length), ` \u2014 ${way.words} play a new game`, `${ending.name}: ${line}`);
      if (typeof verdict === "string") assert.equal(said, verdict, ending.name);
      else assert.match(said, verdict, ending.name);
      assert.doesNotMatch(line, /script'|UTF-8/, ending.name);
      const before = traceLines(page).length;
      await way.go(page);
      await lineWhen(page, (text) => text === "", `${ending.name}: the new game`);
      const played = await frames(page, 10);
      const first = traceLines(page).slice(before).findIndex((text) => text.startsWith('{"frame":1,'));
      assert.ok(first >= 0, `${ending.name}: no new game began`);
      assert.ok(played.at(-1).frame >= 10, `${ending.name}: the new game does not go on`);
      assert.equal(await page.evaluate(`getComputedStyle(document.getElementById("game")).display`), "block");
    }
    assert.deepEqual(page.exceptions, []);
    await page.close();
  });
}

test("a file that is no recording, picked while a game is played, is said so and the game goes on", async () => {
  const page = await openGame(browser, server, "?trace");
  await frames(page, 10);
  await pick(page, picture);
  await lineWhen(page, (line) => line === "'orvanta-16.png' is not a recording of this game", "the refusal");
  assert.deepEqual(page.console.filter((line) => line.type === "error").map((line) => line.text),
    ["'orvanta-16.png' is not a recording of this game"]);
  const from = states(page).at(-1).frame;
  await page.key("keyDown", Keys.right);
  const moved = await frames(page, 10);
  await page.key("keyUp", Keys.right);
  assert.ok(moved.every((state, i) => state.frame === from + 1 + i), "the game did not go on frame by frame");
  assert.ok(moved.at(-1).bat > moved[0].bat, "the game went on without its keys");
  await page.close();
});

test("of two files picked one after the other, the latest plays, however long the first takes", async () => {
  // Nearly the largest file the page reads: far longer to read than the small one after it.
  const large = join(files, "large.rec");
  writeFileSync(large, "");
  truncateSync(large, 60 * 1024 * 1024);
  const watch = `document.addEventListener("DOMContentLoaded", () => {
    window.orvantaLines = [];
    new MutationObserver(() => orvantaLines.push(document.getElementById("line").textContent))
      .observe(document.getElementById("line"), { childList: true, characterData: true, subtree: true });
  });`;
  const page = await openGame(browser, server, "?trace", [], (p) => p.addInitScript(watch));
  await frames(page, 10);
  await pick(page, large, join(corpus, "launch_and_escape.txt"));
  await lineWhen(page, (line) => line.startsWith("Game over \u2014 'launch_and_escape.txt': played"), "the small file's end");
  await sleep(3000);  // the large one's reading is long over
  const lines = await page.evaluate("orvantaLines");
  assert.ok(lines.every((line) => !line.includes("large.rec")), `the first file played after all: ${lines.join(" | ")}`);
  assert.match(await statusLine(page), /^Game over \u2014 'launch_and_escape\.txt': played/);
  await page.close();
});

// A browser's pad object made wrong: buttons missing, or reading it throwing.
const kBrokenPads = [
  { name: "a pad whose buttons are null", pad: `{ index: 0, connected: true, mapping: "standard", buttons: null, axes: null }`, said: false },
  { name: "a pad whose reading throws", pad: `{ index: 0, connected: true, mapping: "standard", get buttons() { throw new TypeError("the pad broke"); }, axes: [0] }`, said: true },
];

for (const broken of kBrokenPads) {
  test(`${broken.name}: the game goes on with the keys`, async () => {
    const standIn = `Object.defineProperty(Navigator.prototype, "getGamepads", { value: () => [${broken.pad}] });`;
    const page = await openGame(browser, server, "?trace", [], (p) => p.addInitScript(standIn));
    await frames(page, 30);
    await page.key("keyDown", Keys.right);
    const moved = await frames(page, 10);
    await page.key("keyUp", Keys.right);
    assert.ok(moved.at(-1).bat > moved[0].bat, "Right moved nothing");
    assert.deepEqual(page.exceptions, []);
    const errors = page.console.filter((line) => line.type === "error").map((line) => line.text);
    if (broken.said) {
      assert.equal(errors.length, 1, errors.join(" | "));
      assert.match(errors[0], /^cannot read the game controller .*the pad broke/);
    } else {
      assert.deepEqual(errors, []);
    }
    await page.close();
  });
}
