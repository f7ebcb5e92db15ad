// The player's keys and speed in the page, through Chromium's own input events. By default A and D
// steer and Space launches, Space scrolling nothing; ?keys=j,l,k,q plays with J, L, K and Q (the
// arrows then do nothing) and the end line names the launch key; ?speed=50 plays 30 game frames a
// second; a bad choice is one line in place of the game. The page's Speed control loads the page
// asking for its speed, and a key typed into the Keys box is the box's, not the game's.
//   node test_choices.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { launch } from "./browser.mjs";
import { Keys, openGame, sleep, startServer, states, statusLine, tap, traceLines } from "./orvanta_page.mjs";

const [webBuild] = process.argv.slice(2);
let server, browser;

before(async () => {
  server = await startServer(webBuild);
  browser = await launch();
});

after(async () => {
  await browser?.closeAll();
  await server?.close();
});

const Letter = (c) => ({ key: c.toLowerCase(), code: `Key${c}`, keyCode: c.charCodeAt(0), text: c.toLowerCase() });
const space = { key: " ", code: "Space", keyCode: 32, text: " " };

async function frames(page, count) {
  const from = traceLines(page).length;
  await page.waitFor(() => traceLines(page).length >= from + count, 20000 + count * 200, `${count} frames`);
  return states(page).slice(from);
}
const steps = (list) => list.slice(1).map((state, i) => state.bat - list[i].bat);

// The bat's moves while `key` is held for some frames, after it has taken hold.
async function heldSteps(page, key) {
  await page.key("keyDown", key);
  await frames(page, 3);
  const held = steps(await frames(page, 5));
  await page.key("keyUp", key);
  await frames(page, 3);
  return held;
}

test("by default A and D steer, Space launches and scrolls nothing", async () => {
  const page = await openGame(browser, server, "?trace");
  await page.waitFor(() => traceLines(page).length >= 5, 20000, "the first frames");
  assert.deepEqual(await heldSteps(page, Letter("A")), [-7, -7, -7, -7], "A held");
  assert.deepEqual(await heldSteps(page, Letter("D")), [7, 7, 7, 7], "D held");
  assert.equal(states(page).at(-1).ball[4], 0, "the ball waits");
  await tap(page, space);
  await frames(page, 3);
  assert.equal(states(page).at(-1).ball[4], 1, "Space launched it");
  const seen = new Map((await page.evaluate("orvantaKeys")).map(([code, prevented]) => [code, prevented]));
  for (const code of ["KeyA", "KeyD", "Space"]) assert.equal(seen.get(code), true, code);
  assert.equal(await page.evaluate("scrollY"), 0);
  await page.close();
});

test("?keys=j,l, k ,q&speed=50: J steers, the arrows do nothing, 30 frames a second, Q ends", async () => {
  const page = await openGame(browser, server, "?keys=j,l,%20k%20,q&speed=50&trace");
  await page.waitFor(() => traceLines(page).length >= 5, 20000, "the first frames");
  assert.deepEqual(await heldSteps(page, Keys.left), [0, 0, 0, 0], "the Left arrow held");
  assert.deepEqual(await heldSteps(page, Letter("J")), [-7, -7, -7, -7], "J held");
  // The frames shown over three seconds, from the page's own "orvanta-frame" events.
  const start = await page.evaluate("performance.now()");
  await sleep(3000);
  const shown = (await page.evaluate("orvantaFrames")).filter(([, at]) => at >= start);
  const rate = (shown.length - 1) / ((shown.at(-1)[1] - shown[0][1]) / 1000);
  assert.ok(rate > 28.5 && rate < 31.5, `${rate.toFixed(2)} frames a second at ?speed=50`);
  assert.equal(await page.evaluate(`document.getElementById("speed").value`), "50");
  assert.equal(await page.evaluate(`document.getElementById("keys").value`), "j,l, k ,q");
  await tap(page, Keys.escape);
  await sleep(300);
  assert.equal(await statusLine(page), "", "Escape ended nothing");
  await tap(page, Letter("Q"));
  await page.waitFor(() => traceLines(page).some((line) => line.includes('"end":"escape"')), 20000, "the end");
  assert.equal(await statusLine(page), "Game over \u2014 press 'k' to play again");
  await page.close();
});

test("a bad choice is one line in place of the game", async () => {
  for (const [query, line] of [
    ["?keys=j,j,k,q", "?keys= gives the key 'j' twice"],
    ["?keys=j,l,k", "?keys= takes four key names, LEFT,RIGHT,LAUNCH,END (j,l,k,q, say), not 'j,l,k'"],
    ["?keys=j,l,f11,q", "?keys= cannot take 'f11': F11 is kept for full screen"],
    ["?speed=20", "?speed= takes a whole percent from 50 to 100 (50, say), not '20'"],
  ]) {
    const page = await openGame(browser, server, query + "&trace");
    await sleep(1500);
    assert.equal(await statusLine(page), line, query);
    assert.equal(traceLines(page).length, 0, `${query}: frames were played`);
    await page.close();
  }
});

test("the Speed control asks for its speed; the Keys box keeps its keys from the game", async () => {
  const page = await openGame(browser, server, "?trace");
  await page.waitFor(() => traceLines(page).length >= 5, 20000, "the first frames");
  await page.evaluate(`document.getElementById("keys").focus()`);
  const before = states(page).at(-1).bat;
  await page.key("keyDown", Letter("A"));
  await frames(page, 5);
  await page.key("keyUp", Letter("A"));
  assert.equal(states(page).at(-1).bat, before, "A typed into the box moved the bat");
  assert.equal(await page.evaluate(`document.getElementById("keys").value`), "a");
  await page.evaluate(`(() => { const s = document.getElementById("speed"); s.value = "60";
    s.dispatchEvent(new Event("change")); })()`);
  await sleep(1000);
  const search = await page.evaluate("location.search");
  assert.equal(new URLSearchParams(search).get("speed"), "60", search);
  assert.ok(new URLSearchParams(search).has("trace"), search);
  await page.close();
});
