// The page as players meet it: inside a game portal's frame of another origin, on a phone, and
// for a screen reader. In a frame served from localhost with the game from 127.0.0.1 (two sites,
// so Chromium gives the frame a process of its own, as a portal's is): a click or a tap on the game
// gives it the keys, a finger held on the unfocused frame steers at once, and a frame that does not
// allow full screen has no "Full screen" button. On a phone: the words are a finger's after a tap,
// the end button ends the game and the link to the game stays through the next one and in full
// screen, a drag past the game's left edge steers the bat to that edge, and a key press brings the
// keyboard's words back. The canvas is an image with a name, and a polite live region says the
// score, spare balls and level, a few times a second at most.
//   node test_embed.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";

import { launch, serve } from "./browser.mjs";
import { Keys, openGame, sleep, startServer, states, statusLine, tap, traceLines } from "./orvanta_page.mjs";

const [webBuild, , sourceDir] = process.argv.slice(2).map((path) => resolve(path));
const portal = mkdtempSync(join(tmpdir(), "orvanta-web-portal-"));
let server, host, browser;

before(async () => {
  server = await startServer(webBuild, join(sourceDir, "tests/replay_corpus"));
  host = await serve([portal], "localhost");
  browser = await launch();
});

after(async () => {
  await browser?.closeAll();
  await server?.close();
  await host?.close();
  rmSync(portal, { recursive: true, force: true });
});

// A portal's page on localhost showing the game from 127.0.0.1 in a frame that allows `allow`.
// Returns the portal's tab and the frame's own session, whose console (the trace) is collected.
async function portalWithGame(name, allow, setUp = async () => {}) {
  writeFileSync(join(portal, `${name}.html`), `<!doctype html><title>A portal</title>
<body style="margin: 0; background: #234; color: #fff"><p>A portal's page</p>
<iframe id="game-frame" src="${server.origin}/?trace" width="760" height="560" allow="${allow}"></iframe>`);
  const page = await browser.newPage();
  await setUp(page);
  const frame = { session: null, console: [] };
  browser.listeners.add((message) => {
    if (message.method === "Target.attachedToTarget" && message.sessionId === page.sessionId &&
        message.params.targetInfo.type === "iframe") {
      frame.session = message.params.sessionId;
    } else if (message.method === "Runtime.consoleAPICalled" && message.sessionId === frame.session) {
      frame.console.push({ type: message.params.type, text: String(message.params.args[0]?.value ?? "") });
    }
  });
  await page.send("Target.setAutoAttach", { autoAttach: true, waitForDebuggerOnStart: false, flatten: true });
  await page.send("Page.bringToFront");
  await page.goto(`${host.origin}/${name}.html`);
  await page.waitFor(() => frame.session, 10000, "the game's frame attached");
  await browser.send("Runtime.enable", {}, frame.session);
  frame.states = () => frame.console.filter((line) => line.text.startsWith('{"frame":')).map((line) => JSON.parse(line.text));
  frame.evaluate = async (expression) => {
    const { result } = await browser.send("Runtime.evaluate", { expression, returnByValue: true }, frame.session);
    return result.value;
  };
  await page.waitFor(() => frame.states().length >= 10, 30000, "the game's first frames in the frame");
  return { page, frame };
}

// Where game pixel (x, y) of the frame's canvas is in the portal's page.
async function inFrame(page, frame, x, y) {
  const [left, top] = await page.evaluate(`(() => {
    const box = document.getElementById("game-frame").getBoundingClientRect();
    return [box.left + 2, box.top + 2];  // inside the frame's border
  })()`);
  const box = await frame.evaluate(`(() => { const r = document.getElementById("game").getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()`);
  return { x: left + box[0] + (x * box[2]) / 800, y: top + box[1] + (y * box[3]) / 600 };
}

async function waitFrames(page, frame, count) {
  const from = frame.states().length;
  await page.waitFor(() => frame.states().length >= from + count, 20000 + count * 100, `${count} frames in the frame`);
  return frame.states().slice(from);
}

const touch = (page, type, points) => page.send("Input.dispatchTouchEvent", { type, touchPoints: points });

const kGiveFocus = [
  {
    how: "a click",
    async on(page, at) {
      for (const type of ["mousePressed", "mouseReleased"]) {
        await page.send("Input.dispatchMouseEvent", { type, x: at.x, y: at.y, button: "left", clickCount: 1 });
      }
    },
  },
  {
    how: "a tap",
    async on(page, at) {
      await touch(page, "touchStart", [at]);
      await sleep(50);
      await touch(page, "touchEnd", []);
    },
  },
];

for (const give of kGiveFocus) {
  test(`in a portal's frame of another origin, ${give.how} on the game gives it the keys`, async () => {
    const { page, frame } = await portalWithGame("click", "fullscreen; gamepad", async (p) => {
      await p.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    });
    // Before: the portal has the focus, and Right moves nothing.
    await page.key("keyDown", Keys.right);
    const unfocused = await waitFrames(page, frame, 10);
    await page.key("keyUp", Keys.right);
    assert.equal(unfocused.at(-1).bat, unfocused[0].bat, "the keys reached the frame before it was given the focus");
    // On the bat, so that a finger's steering moves nothing meanwhile.
    const bat = frame.states().at(-1).bat + 55;
    await give.on(page, await inFrame(page, frame, bat, 300));
    await waitFrames(page, frame, 3);
    assert.equal(await frame.evaluate("document.hasFocus()"), true, "the frame has not the focus");
    await page.key("keyDown", Keys.right);
    const moved = await waitFrames(page, frame, 12);
    await page.key("keyUp", Keys.right);
    const steps = moved.slice(1).map((state, i) => state.bat - moved[i].bat);
    assert.ok(steps.filter((step) => step === 7).length >= 8, `Right after ${give.how}: steps ${steps}`);
    // The frame allows full screen: the button is there.
    assert.equal(await frame.evaluate(`document.getElementById("full").hidden`), false);
    await page.close();
  });
}

test("a finger held on the unfocused frame steers the bat under it at once; a frame without full screen has no button", async () => {
  const { page, frame } = await portalWithGame("held", "gamepad", async (p) => {
    await p.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  });
  assert.equal(await frame.evaluate("document.hasFocus()"), false);
  assert.equal(await frame.evaluate(`document.getElementById("full").hidden`), true, "a Full screen button the frame cannot use");
  // The bat's middle starts at 400; the finger goes down at 600 and stays, never moving.
  await touch(page, "touchStart", [await inFrame(page, frame, 600, 300)]);
  const held = await waitFrames(page, frame, 60);
  await touch(page, "touchEnd", []);
  assert.equal(await frame.evaluate("document.hasFocus()"), true);
  assert.ok(Math.abs(held.at(-1).bat + 55 - 600) <= 7, `the bat's middle at ${held.at(-1).bat + 55}, not under the finger at 600`);
  await page.close();
});

// The phone: 844 x 390 CSS pixels in landscape, touch.
async function phone(page) {
  await page.send("Emulation.setDeviceMetricsOverride", { width: 844, height: 390, deviceScaleFactor: 3, mobile: true });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
}

async function onGame(page, x, y) {
  return page.evaluate(`(() => {
    const box = document.getElementById("game").getBoundingClientRect();
    return { x: box.left + ${x} * box.width / 800, y: box.top + ${y} * box.height / 600 };
  })()`);
}

// The middle of element `id` in the page, and whether it is shown there at all.
const place = (page, id) => page.evaluate(`(() => {
  const e = document.getElementById("${id}");
  const r = e.getBoundingClientRect();
  const shown = !e.hidden && r.width > 0 && r.height > 0 && getComputedStyle(e).visibility !== "hidden" &&
    r.top >= 0 && r.bottom <= innerHeight && r.left >= 0 && r.right <= innerWidth;
  return { shown, x: r.x + r.width / 2, y: r.y + r.height / 2, text: e.textContent, href: e.href || "" };
})()`);

async function tapAt(page, at) {
  await touch(page, "touchStart", [at]);
  await sleep(60);
  await touch(page, "touchEnd", []);
}

async function frames(page, count) {
  const from = traceLines(page).length;
  await page.waitFor(() => traceLines(page).length >= from + count, 20000 + count * 100, `${count} frames`);
  return states(page).slice(from);
}

async function lineIs(page, test, what) {
  let line = "";
  for (const until = Date.now() + 20000; Date.now() < until; await sleep(100)) {
    line = await statusLine(page);
    if (test(line)) return line;
  }
  assert.fail(`${what}: the line is ${JSON.stringify(line)}`);
}

const footer = (page) => page.evaluate(`document.querySelector("footer").textContent`);

test("on a phone: a finger's words, the end button, the link kept and reachable in full screen, a drag past the edge", async () => {
  const page = await openGame(browser, server, "?trace", [], phone);
  await frames(page, 5);
  assert.match(await footer(page), /Enter/, "the keyboard's words before any touch");

  // A tap on the game where the bat is: the ball goes, and the words are a finger's.
  await tapAt(page, await onGame(page, states(page).at(-1).bat + 55, 400));
  await frames(page, 3);
  assert.equal(states(page).at(-1).ball[4], 1, "the tap launched the ball");
  const words = await footer(page);
  assert.match(words, /finger/);
  assert.doesNotMatch(words, /Enter|Escape/);

  // The end button ends the game, as Escape does; the line then tells of a tap, not of Enter.
  const end = await place(page, "end");
  assert.ok(end.shown, "no end button while the game is played");
  assert.equal(end.text, "End this game");
  await tapAt(page, end);
  const over = await lineIs(page, (line) => line.startsWith("Game over"), "the game's end");
  assert.equal(over, "Game over \u2014 tap the game to play again");
  assert.match(traceLines(page).at(-1), /"end":"escape"/);
  assert.equal((await place(page, "end")).shown, false, "an end button with no game to end");
  const offered = await place(page, "download-game");
  assert.ok(offered.shown, "no link to the game just over");

  // A tap plays the next game; the last game's link stays until this one is over.
  await tapAt(page, await onGame(page, 400, 300));
  await lineIs(page, (line) => line === "", "the next game");
  assert.equal((await place(page, "download-game")).href, offered.href, "the next game took the link away");

  // A finger down on the game and dragged at once far past its left edge steers the bat to it.
  const start = await onGame(page, 400, 300);
  await touch(page, "touchStart", [start]);
  const past = await onGame(page, -60, 300);
  await touch(page, "touchMove", [{ x: Math.max(1, past.x), y: past.y }]);
  const dragged = await frames(page, 70);
  await touch(page, "touchEnd", []);
  assert.equal(dragged.at(-1).bat, Math.min(...states(page).map((state) => state.bat)), "the bat is not at its leftmost");
  assert.ok(dragged.at(-1).bat < dragged[0].bat - 200, `the bat stopped at ${dragged.at(-1).bat}`);

  // In full screen the line, the end button and the link are still at hand.
  await tapAt(page, await place(page, "full"));
  for (let i = 0; i < 40 && !(await page.evaluate("document.fullscreenElement !== null")); i++) await sleep(100);
  assert.equal(await page.evaluate("document.fullscreenElement && document.fullscreenElement.id"), "stage");
  await sleep(500);  // the page fitted again to the screen
  assert.ok((await place(page, "end")).shown, "no end button in full screen");
  assert.ok((await place(page, "download-game")).shown, "no link in full screen");
  await tapAt(page, await place(page, "end"));
  await lineIs(page, (line) => line.startsWith("Game over"), "the second game's end");
  const second = await place(page, "download-game");
  assert.ok(second.shown && second.href !== offered.href, "the link is not the second game's, or not shown");
  await page.evaluate("document.exitFullscreen()");

  // A key brings the keyboard's words back.
  await tap(page, Keys.left);
  await sleep(200);
  assert.match(await footer(page), /Enter/);
  assert.equal(await statusLine(page), "Game over \u2014 press Enter to play again");
  assert.deepEqual(page.exceptions, []);
  await page.close();
});

// The long game strikes a brick every second or two from its start.
test("for a screen reader: the canvas is a named image, and a polite region says the score, not sixty times a second", async () => {
  const watch = `document.addEventListener("DOMContentLoaded", () => {
    window.orvantaSaid = [];
    new MutationObserver(() => orvantaSaid.push(document.getElementById("said").textContent))
      .observe(document.getElementById("said"), { childList: true, characterData: true, subtree: true });
  });`;
  const page = await openGame(browser, server, "?script=long_game.txt&trace", [], (p) => p.addInitScript(watch));
  const canvas = await page.evaluate(`(() => { const c = document.getElementById("game"); return [c.getAttribute("role"), c.getAttribute("aria-label")]; })()`);
  assert.equal(canvas[0], "img");
  assert.match(canvas[1], /Orvanta/);
  assert.equal(await page.evaluate(`document.getElementById("said").getAttribute("aria-live")`), "polite");
  const began = Date.now();
  for (let ms = 0; ms < 90000; ms += 500) {
    const scores = new Set(states(page).map((state) => state.score));
    if (scores.size > 8) break;
    await sleep(500);
  }
  // Escape stops the watching; the region then says where the game stopped, once it is quiet.
  await tap(page, Keys.escape);
  await lineIs(page, (line) => / stopped at frame \d+ \(Escape\)$/.test(line), "the watching stopped");
  const seconds = (Date.now() - began) / 1000;
  const played = states(page);
  const changes = played.filter((state, i) => i > 0 && state.score !== played[i - 1].score).length;
  assert.ok(changes >= 8, `only ${changes} changes of the score`);
  await sleep(1600);  // the region says the latest once it is quiet again
  const said = await page.evaluate("orvantaSaid");
  const last = states(page).at(-1);
  const spare = last.lives === 1 ? "1 spare ball" : `${last.lives} spare balls`;
  assert.equal(await page.evaluate(`document.getElementById("said").textContent`), `Score ${last.score}, ${spare}, level ${last.level}`);
  assert.ok(said.length <= 2 + (seconds + 2) / 1.5, `${said.length} things said in ${seconds.toFixed(1)} s: ${said.join(" | ")}`);
  // Said only when something changed: once for the start, then at most once a change.
  const told = (state) => `${state.score} ${state.lives} ${state.level}`;
  const anyChange = played.filter((state, i) => i > 0 && told(state) !== told(played[i - 1])).length;
  assert.ok(said.length <= anyChange + 1, `${said.length} things said for ${anyChange} changes`);
  await page.close();
});
