// A game controller and a finger in the page, as key events of the keyboard model. A standard pad
// (navigator.getGamepads stood in for): its d-pad and its stick past the dead zone move the bat,
// the stick at 18 % does not, Start launches the ball, Back ends the game, and the page's line
// tells of the pad. On a phone-sized page with touch (the DevTools protocol's
// Input.dispatchTouchEvent): a finger held at x = 600 brings the bat's middle there and keeps it,
// a swipe on the game neither scrolls nor zooms the page (one beside the game does scroll it), the
// footer's line turns to touch, and a tap launches the ball. A browser that refuses the Gamepad
// API plays on with the keyboard without a word.
//   node test_hands.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { launch } from "./browser.mjs";
import { Keys, awaitFrames, openGame, sleep, startServer, states, statusLine, traceLines } from "./orvanta_page.mjs";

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

const steps = (list) => list.slice(1).map((state, i) => state.bat - list[i].bat);

// A standard-mapping pad the test moves: window.orvantaPad, seen through navigator.getGamepads.
const kPadStandIn = `
window.orvantaPad = {
  index: 0, id: "stand-in pad", connected: true, mapping: "standard",
  buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
  axes: [0, 0, 0, 0],
};
Object.defineProperty(Navigator.prototype, "getGamepads", { value: () => [window.orvantaPad, null, null, null] });
`;
const button = (page, i, pressed) => page.evaluate(`orvantaPad.buttons[${i}].pressed = ${pressed}`);
const axis = (page, value) => page.evaluate(`orvantaPad.axes[0] = ${value}`);

test("a standard pad: d-pad, stick, dead zone, Start and Back", async () => {
  const page = await openGame(browser, server, "?trace", [], (p) => p.addInitScript(kPadStandIn));
  await awaitFrames(page, 5, { from: 0, timeout: 20000 });
  assert.match(await statusLine(page), /game controller/i, "the page's line tells of the pad");

  await button(page, 15, true);
  let moved = steps(await awaitFrames(page, 10));
  assert.ok(moved.filter((s) => s === 7).length >= 8, `d-pad right: steps ${moved}`);
  await button(page, 15, false);
  await awaitFrames(page, 3);
  assert.deepEqual(steps(await awaitFrames(page, 5)), [0, 0, 0, 0], "d-pad let go");

  await button(page, 14, true);
  moved = steps(await awaitFrames(page, 10));
  assert.ok(moved.filter((s) => s === -7).length >= 8, `d-pad left: steps ${moved}`);
  await button(page, 14, false);
  await awaitFrames(page, 3);

  await axis(page, 0.18);
  assert.deepEqual(steps(await awaitFrames(page, 8)), [0, 0, 0, 0, 0, 0, 0], "the stick at 18 %");
  await axis(page, 0.8);
  moved = steps(await awaitFrames(page, 10));
  assert.ok(moved.filter((s) => s === 7).length >= 8, `stick right: steps ${moved}`);
  await axis(page, 0.45);  // between the two thresholds: still held
  moved = steps(await awaitFrames(page, 6));
  assert.deepEqual(moved.slice(2), [7, 7, 7], `stick eased back to 45 %: steps ${moved}`);
  await axis(page, 0);
  await awaitFrames(page, 3);

  assert.equal(states(page).at(-1).ball[4], 0, "the ball waits");
  await button(page, 9, true);
  await awaitFrames(page, 3);
  await button(page, 9, false);
  assert.equal(states(page).at(-1).ball[4], 1, "Start launched the ball");

  await button(page, 8, true);
  await page.waitFor(() => traceLines(page).some((line) => line.includes('"end":"escape"')), 20000, "Back ends the game");
  await button(page, 8, false);
  await page.close();
});

// The phone: 390 x 844 CSS pixels, touch, the page made taller than the screen so that a
// swipe anywhere but the game would scroll it.
async function phone(page) {
  await page.send("Emulation.setDeviceMetricsOverride", { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.addInitScript(`document.addEventListener("DOMContentLoaded", () => {
    document.body.style.minHeight = "4000px";
  });`);
}

// Where game pixel (x, y) is in the page's client coordinates, which a touch event is given in.
async function onGame(page, x, y) {
  return page.evaluate(`(() => {
    const box = document.getElementById("game").getBoundingClientRect();
    return { x: box.left + ${x} * box.width / 800, y: box.top + ${y} * box.height / 600 };
  })()`);
}

const touch = (page, type, points) => page.send("Input.dispatchTouchEvent", { type, touchPoints: points });

const viewport = (page) =>
  page.evaluate(`({ x: scrollX, y: scrollY, scale: visualViewport.scale, left: visualViewport.offsetLeft, top: visualViewport.offsetTop })`);

test("touch on a phone: a held finger steers, a swipe moves nothing, a tap launches", async () => {
  const page = await openGame(browser, server, "?trace", [], phone);
  await awaitFrames(page, 5, { from: 0, timeout: 20000 });
  const footer = () => page.evaluate(`document.querySelector("footer").textContent`);
  assert.match(await footer(), /Left and Right/, "the keyboard's line before any touch");

  // A finger held at x = 600 (the bat's middle starts at 400): there within 7 pixels, and kept.
  const at600 = await onGame(page, 600, 300);
  await touch(page, "touchStart", [at600]);
  await awaitFrames(page, 45);
  const held = await awaitFrames(page, 30);
  await touch(page, "touchEnd", []);
  for (const state of held) assert.ok(Math.abs(state.bat + 55 - 600) <= 7, `bat's middle at ${state.bat + 55}`);
  assert.match(await footer(), /finger/, "the footer's line after the first touch");
  assert.equal(states(page).at(-1).ball[4], 0, "a held finger launches nothing");

  // A swipe over the game: up and to the left, as a scroll would be.
  const before = await viewport(page);
  const from = await onGame(page, 600, 500);
  await touch(page, "touchStart", [from]);
  for (let i = 1; i <= 10; i++) {
    await touch(page, "touchMove", [{ x: from.x - 15 * i, y: from.y - 30 * i }]);
    await sleep(16);
  }
  await touch(page, "touchEnd", []);
  await sleep(300);
  assert.deepEqual(await viewport(page), before, "the swipe on the game moved the page");
  assert.equal(states(page).at(-1).ball[4], 0, "a swipe launches nothing");

  // The same swipe below the game does scroll: the page can move, the game keeps it still.
  const below = await onGame(page, 400, 700);
  await touch(page, "touchStart", [below]);
  for (let i = 1; i <= 10; i++) {
    await touch(page, "touchMove", [{ x: below.x, y: below.y - 30 * i }]);
    await sleep(16);
  }
  await touch(page, "touchEnd", []);
  await sleep(300);
  assert.notDeepEqual(await viewport(page), before, "the swipe beside the game did not scroll the page");
  await page.evaluate("scrollTo(0, 0)");

  // A tap on the game, where the bat is (so the finger does not steer it away meanwhile).
  const bat = states(page).at(-1).bat + 55;
  const tapAt = await onGame(page, bat, 400);
  await touch(page, "touchStart", [tapAt]);
  await sleep(60);
  await touch(page, "touchEnd", []);
  await awaitFrames(page, 3);
  assert.equal(states(page).at(-1).ball[4], 1, "the tap launched the ball");
  await page.close();
});

// A browser that refuses the Gamepad API (an insecure page: getGamepads throws) plays on with the
// keyboard, and neither the page's line nor the console says anything of it.
test("a refused Gamepad API leaves the keyboard playing and says nothing", async () => {
  const refuse = `Object.defineProperty(Navigator.prototype, "getGamepads", {
    value: () => { throw new DOMException("not in an insecure context", "SecurityError"); } });`;
  const page = await openGame(browser, server, "?trace", [], (p) => p.addInitScript(refuse));
  await awaitFrames(page, 10, { from: 0, timeout: 20000 });
  await page.key("keyDown", Keys.right);
  const moved = steps(await awaitFrames(page, 8));
  await page.key("keyUp", Keys.right);
  assert.ok(moved.filter((s) => s === 7).length >= 5, `Right held: steps ${moved}`);
  assert.equal(await statusLine(page), "");
  assert.deepEqual(page.exceptions, []);
  assert.deepEqual(page.console.filter((line) => line.type === "error" || line.type === "warning"), []);
  await page.close();
});
