// Rules identical in the browser: every key script and recording of the replay corpus, played by
// the page (?script=NAME&trace) in headless Chromium, prints exactly the state lines orvanta-replay
// prints for it, frame for frame; the player's keys are ignored meanwhile, and the script's game
// over starts no other. The short ones play at the game's pace and drawn; the whole game to level
// 4 plays at full speed (&fast: nothing drawn, a virtual clock, as the replay tool runs it), where
// eight minutes of real time would say nothing more about the rules. A recording's checkpoints are
// checked as it plays: one altered stops the page at its frame. A bad script is one line on the page
// and in the console, and nothing plays.
//   node test_traces.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";

import { launch } from "./browser.mjs";
import { Keys, awaitFrames, openGame, sleep, startServer, statusLine, traceLines, verdictRows } from "./orvanta_page.mjs";

const [webBuild, replay, sourceDir] = process.argv.slice(2);
const corpus = join(sourceDir, "tests/replay_corpus");
const verdicts = join(sourceDir, "tests/recording_verdicts");
// A script whose game has not ended by then is compared over its first frames only.
const kLongestGame = 100000;
const kFramesOfAnEndlessScript = 600;
// Longer games than this play at full speed.
const kGamePaceFrames = 3000;

const scratch = mkdtempSync(join(tmpdir(), "orvanta-web-traces-"));
let server, browser;

before(async () => {
  server = await startServer(webBuild, corpus, verdicts, scratch);
  browser = await launch();
});

after(async () => {
  await browser?.closeAll();
  await server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// What orvanta-replay prints for the script: the whole game when it ends within kLongestGame
// frames, else its first frames. Status 4 only says --frames stopped the run before the last event.
function replayLines(script) {
  const run = (frames) => {
    try {
      return execFileSync(replay, ["--frames", String(frames), script], { encoding: "utf8", maxBuffer: 1 << 28 });
    } catch (error) {
      if (error.status === 4) return error.stdout;
      throw error;
    }
  };
  let lines = run(kLongestGame).trimEnd().split("\n");
  if (!lines.at(-1).includes('"end":null')) return lines;
  return lines.slice(0, kFramesOfAnEndlessScript);
}

// The page's lines for the script, until as many as `count` or the game's end. At the game's pace
// 60 a second, and slower when SwiftShader shares the machine's two cores with much else: the wait
// allows down to 10 a second. At full speed thousands a second.
async function pageLines(page, count, fast) {
  const ms = 60000 + count * (fast ? 5 : 100);
  // Checked at every console line, so only the newest is looked at: a trace has nothing else.
  await page.waitFor(() => {
    const newest = page.console.at(-1)?.text ?? "";
    return page.console.length >= count || (newest.startsWith('{"frame":') && !newest.includes('"end":null'));
  }, ms, `${count} state lines`);
  return traceLines(page).slice(0, count);
}

function firstDifference(got, want) {
  for (let i = 0; i < Math.max(got.length, want.length); i++) {
    if (got[i] !== want[i]) return `line ${i + 1}:\n  page:   ${got[i]}\n  replay: ${want[i]}`;
  }
  return null;
}

for (const name of readdirSync(corpus).filter((file) => /\.(txt|rec)$/.test(file)).sort()) {
  test(`the page plays ${name} as the replay tool does`, async () => {
    const want = replayLines(join(corpus, name));
    const fast = want.length > kGamePaceFrames;
    const page = await openGame(browser, server, `?script=${encodeURIComponent(name)}&trace${fast ? "&fast" : ""}`);
    // The player's keys count for nothing while a script plays (but Escape, below).
    await awaitFrames(page, 2, { from: 0, timeout: 20000 });
    await page.key("keyDown", Keys.right);
    await page.key("keyDown", Keys.left);
    const got = await pageLines(page, want.length, fast);
    await page.key("keyUp", Keys.right);
    await page.key("keyUp", Keys.left);
    assert.equal(firstDifference(got, want), null);
    console.log(`# ${name}: ${got.length} frames${fast ? " at full speed" : ""}, every line identical`);
    if (!want.at(-1).includes('"end":null')) {
      // The game is over; Enter starts nothing, and no line follows the last.
      await page.key("keyDown", Keys.enter);
      await page.key("keyUp", Keys.enter);
      await sleep(500);
      assert.equal(traceLines(page).length, want.length);
      assert.match(await statusLine(page), /^Game over/);
    }
    await page.close();
  });
}

test("a recording whose checkpoint was altered stops the page at that frame, in one line", async () => {
  const good = readFileSync(join(corpus, "played_on_linux.rec"), "utf8");
  // The second checkpoint (frame 120) claims one point more than the game has.
  let seen = 0;
  const altered = good.replace(/^120 checkpoint \{"frame":120,"score":(\d+)/m, (line, score) => {
    seen += 1;
    return line.replace(`"score":${score}`, `"score":${Number(score) + 1}`);
  });
  assert.equal(seen, 1, "the recording has no checkpoint at frame 120 to alter");
  writeFileSync(join(scratch, "altered.rec"), altered);
  for (const fast of [false, true]) {
    const page = await openGame(browser, server, `?script=altered.rec&trace${fast ? "&fast" : ""}`);
    await page.waitFor(() => page.console.some((line) => line.type === "error"), 60000, "the mismatch");
    await sleep(300);
    const errors = page.console.filter((line) => line.type === "error").map((line) => line.text);
    assert.equal(errors.length, 1, errors.join(" | "));
    assert.match(errors[0], /frame 120/);
    assert.equal(await statusLine(page), errors[0]);
    assert.equal(traceLines(page).length, 120, "the trace stops at the frame whose checkpoint differs");
    await page.close();
  }
});

test("a bad script is one line on the page and in the console, and nothing plays", async () => {
  writeFileSync(join(scratch, "bad.txt"), "1 down 13\n# fine\n5 jump 13\n");
  const cases = [
    { name: "bad.txt", line: /^'bad\.txt': line 3: unknown event 'jump'/ },
    { name: "missing.txt", line: /^cannot read the script 'missing\.txt': HTTP 404$/ },
    // Never fetched: a script comes from beside the page only (test_policy.mjs has every form).
    { name: "//example.invalid/a.txt", line: /^cannot play the script '\/\/example\.invalid\/a\.txt': a script is a file beside the page/ },
    { name: "https://example.invalid/a.txt", line: /^cannot play the script 'https:\/\/example\.invalid\/a\.txt': a script is a file beside the page/ },
  ];
  for (const c of cases) {
    const page = await openGame(browser, server, `?script=${encodeURIComponent(c.name)}&trace`);
    await page.waitFor(() => page.console.some((line) => line.type === "error"), 20000, `the error for ${c.name}`);
    await sleep(300);
    const errors = page.console.filter((line) => line.type === "error").map((line) => line.text);
    assert.equal(errors.length, 1, `${c.name}: ${errors.join(" | ")}`);
    assert.match(errors[0], c.line);
    assert.equal(await statusLine(page), errors[0], c.name);
    assert.equal(await page.evaluate("orvantaFrames.length"), 0, `${c.name}: frames were shown`);
    assert.equal(traceLines(page).length, 0, c.name);
    assert.ok(page.urls.every((url) => url.startsWith(server.origin)), `${c.name}: ${page.urls.join(" ")}`);
    await page.close();
  }
});

// The page reads a script with the game's own reader, from the file's bytes: on the recordings of
// tests/recording_verdicts (a byte-order mark, CRLF, a NUL, a byte that is not UTF-8, cuts,
// checkpoints taken out, events swapped) it gives the verdict the game and the replay tool give,
// as verdicts.txt says: the frames played and the line shown.
test("the page gives every recording the verdict the game and the replay tool give", async () => {
  const rows = verdictRows(verdicts);
  assert.ok(rows.length > 0);
  for (const row of rows) {
    const page = await openGame(browser, server, `?script=${row.file}&trace&fast`);
    // The line is empty until the page has read the script, and says what plays while it plays.
    let shown = "";
    const playing = (text) => text === "" || text.startsWith("Watching ");
    for (const until = Date.now() + 60000; playing(shown) && Date.now() < until; await sleep(100)) shown = await statusLine(page);
    assert.equal(shown, row.line, row.file);
    assert.equal(traceLines(page).length, row.frames, row.file);
    await page.close();
  }
});

// Escape is the player's way out of watching, on the page as on the desktop: the frames stop at
// once, and the line says where.
test("the player's Escape stops the watching, and the line says so", async () => {
  const page = await openGame(browser, server, "?script=played_on_linux.rec&trace");
  await awaitFrames(page, 30, { from: 0, timeout: 60000 });
  assert.equal(await statusLine(page), "Watching 'played_on_linux.rec' \u2014 Escape stops it");
  await page.key("keyDown", Keys.escape);
  await page.key("keyUp", Keys.escape);
  let shown = "";
  for (const until = Date.now() + 20000; !/stopped/.test(shown) && Date.now() < until; await sleep(50)) shown = await statusLine(page);
  await sleep(500);
  const frames = traceLines(page).length;
  assert.equal(shown, `Watching 'played_on_linux.rec' stopped at frame ${frames} (Escape)`);
  assert.ok(frames < 689, `${frames} frames: the recording played on to its end`);
  await page.close();
});
