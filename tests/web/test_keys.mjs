// Real keys, through Chromium's own input events (the DevTools protocol's Input.dispatchKeyEvent):
// Right held moves the bat 7 pixels a frame and its auto-repeats count for nothing; the keypad's
// Enter launches the ball; the tab losing the focus with Right held releases it; Escape ends the
// game and the end line shows; Enter then starts a fresh game, the same as a new process. The
// game's keys do nothing else in the page, other keys keep their default action.
//   node test_keys.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { launch } from "./browser.mjs";
import { Keys, awaitFrames, grabs, openGame, sleep, startServer, states, statusLine, tap, traceLines } from "./orvanta_page.mjs";

const [webBuild] = process.argv.slice(2);
let server, browser, page;

before(async () => {
  server = await startServer(webBuild);
  browser = await launch();
  page = await openGame(browser, server, "?trace", [1]);
  await awaitFrames(page, 5, { from: 0, timeout: 20000 });
});

after(async () => {
  await browser?.closeAll();
  await server?.close();
});

const lastState = () => states(page).at(-1);

function steps(list) {
  return list.slice(1).map((state, i) => state.bat - list[i].bat);
}

test("Right held moves the bat 7 pixels a frame, and its auto-repeats change nothing", async () => {
  const before = lastState().bat;
  await page.key("keyDown", Keys.right);
  const held = await awaitFrames(page, 20);
  // The key lands between two keyboard queries: from that frame on, 7 a frame.
  const moved = steps(held);
  const firstMove = moved.indexOf(7);
  assert.ok(firstMove >= 0 && firstMove <= 3, `steps ${moved}`);
  assert.deepEqual(moved.slice(firstMove), moved.slice(firstMove).map(() => 7), `steps ${moved}`);
  for (let i = 0; i < 5; i++) await page.key("keyDown", { ...Keys.right, repeat: true });
  const repeating = await awaitFrames(page, 6);
  assert.deepEqual(steps(repeating), [7, 7, 7, 7, 7], "repeats while held");
  await page.key("keyUp", Keys.right);
  await awaitFrames(page, 3);
  const released = await awaitFrames(page, 6);
  assert.deepEqual(steps(released), [0, 0, 0, 0, 0], "after the key-up");
  assert.ok(lastState().bat > before);
  // A repeat of a key that is up is no press: the bat stays.
  for (let i = 0; i < 5; i++) await page.key("keyDown", { ...Keys.right, repeat: true });
  assert.deepEqual(steps(await awaitFrames(page, 6)), [0, 0, 0, 0, 0], "repeats without a press");
  await page.key("keyUp", Keys.right);
});

test("the tab losing the focus with Right held releases it", async () => {
  await page.key("keyDown", Keys.right);
  await awaitFrames(page, 4);
  assert.equal(steps(await awaitFrames(page, 3)).join(), "7,7");
  // Another tab in front: this one is blurred and hidden; back in front, it is focused again.
  const other = await browser.newPage();
  await other.send("Page.bringToFront");
  await sleep(300);
  await page.send("Page.bringToFront");
  await awaitFrames(page, 3);
  // Right is still down on the keyboard, but its key-up went elsewhere: released, and its
  // auto-repeats are no new press.
  await page.key("keyDown", { ...Keys.right, repeat: true });
  assert.deepEqual(steps(await awaitFrames(page, 6)), [0, 0, 0, 0, 0]);
  await page.key("keyUp", Keys.right);
  await other.close();
});

test("the keypad's Enter launches the ball", async () => {
  assert.equal(lastState().ball[4], 0, "the ball waits");
  await tap(page, Keys.numpadEnter);
  await awaitFrames(page, 3);
  assert.equal(lastState().ball[4], 1, "launched");
  const flying = await awaitFrames(page, 4);
  assert.ok(flying.at(-1).ball[1] > flying[0].ball[1], "and falls towards the bat");
});

test("the game's keys have no default action in the page; other keys keep theirs", async () => {
  await tap(page, Keys.w);
  await sleep(100);
  const seen = new Map((await page.evaluate("orvantaKeys")).map(([code, prevented]) => [code, prevented]));
  for (const code of ["ArrowRight", "NumpadEnter"]) assert.equal(seen.get(code), true, code);
  assert.equal(seen.get("KeyW"), false);
  assert.equal(await page.evaluate("scrollY"), 0);
});

test("Escape ends the game, the end line shows, and Enter plays a fresh game", async () => {
  await tap(page, Keys.escape);
  await page.waitFor(() => traceLines(page).some((line) => line.includes('"end":"escape"')), 20000, "the end");
  const ended = traceLines(page).length;
  assert.equal(await statusLine(page), "Game over \u2014 press Enter to play again");
  await sleep(500);
  assert.equal(traceLines(page).length, ended, "no frame after the end");
  const first = states(page)[0];
  await tap(page, Keys.enter);
  await page.waitFor(() => traceLines(page).length >= ended + 3, 20000, "the fresh game");
  const fresh = states(page)[ended];
  assert.deepEqual(fresh, first, "the fresh game's first frame is the first game's");
  assert.equal(await statusLine(page), "");
  // The same wall of tints, the same pixels: frame 1 of both games, read off the canvas.
  const ones = await grabs(page);
  assert.equal(ones.length, 2);
  assert.ok(ones[0].rgba.equals(ones[1].rgba), "frame 1 of the fresh game differs from the first game's");
});
