// The page's content security policy, read off the served page and seen at work in Chromium:
// scripts come from the page's own server only (no inline script or handler, no eval, nothing from
// elsewhere), no <base>, no form target, no plug-in, and the game runs under it with no violation;
// docs/browser.md's header is the same policy with frame-ancestors. And ?script= takes a plain
// name in the page's own folder only: every other form is one line on the page, and no request for
// it reaches the server.
//   node test_policy.mjs WEB_BUILD ORVANTA_REPLAY SOURCE_DIR
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";

import { launch, serve } from "./browser.mjs";
import { awaitFrames, kSiteFiles, openGame, siteOf, sitePaths, sleep, statusLine } from "./orvanta_page.mjs";

const [webBuild, , sourceDir] = process.argv.slice(2);

// The policy, directive by directive. Anything added to it, or taken away, is a change to look at.
const kPolicy = {
  "default-src": ["'none'"],
  "script-src": ["'self'", "'wasm-unsafe-eval'"],
  "connect-src": ["'self'"],
  "style-src": ["'unsafe-inline'"],
  "img-src": ["data:", "'self'"],
  "manifest-src": ["'self'"],
  "worker-src": ["'self'"],
  "object-src": ["'none'"],
  "base-uri": ["'none'"],
  "form-action": ["'none'"],
};
// A header can say who may frame the page; a <meta> policy cannot (browsers ignore it there).
const kHeaderOnly = { "frame-ancestors": ["'none'"] };

// Ends the game before frame 1's last keyboard query, so a script that plays is over at once.
const kOneFrame = "1.4 down 27\n";

// The page is served from /game/ of a site that has scripts in other places too, each of which a
// name that got through would reach: the site's top, a folder below the page's, a hidden file.
const site = mkdtempSync(join(tmpdir(), "orvanta-web-policy-"));
let server, browser;

before(async () => {
  mkdirSync(join(site, "game/sub"), { recursive: true });
  for (const name of kSiteFiles) symlinkSync(resolve(siteOf(webBuild), name), join(site, "game", name));
  for (const path of ["first_frame.txt", "game/first_frame.txt", "game/Key-Script_2.v1.txt", "game/sub/first_frame.txt",
    "game/.hidden.txt", "game/\u00fcn\u00ef.txt", "game/first frame.txt", "game/_9"]) {
    writeFileSync(join(site, path), kOneFrame);
  }
  server = await serve([site]);
  browser = await launch();
});

after(async () => {
  await browser?.closeAll();
  await server?.close();
  rmSync(site, { recursive: true, force: true });
});

// "a b c; d e" as { a: [b, c], d: [e] }; a directive given twice is a fault (browsers use the first).
function parsePolicy(text) {
  const policy = {};
  for (const part of text.split(";").map((s) => s.trim()).filter(Boolean)) {
    const [name, ...sources] = part.split(/\s+/);
    assert.ok(!(name.toLowerCase() in policy), `${name} is given twice in: ${text}`);
    policy[name.toLowerCase()] = sources;
  }
  return policy;
}

const openPage = (query = "") => openGame(browser, server, query, [], undefined, "/game");

test("the served page's policy is read from its <meta>, before anything it governs, and is the strict one", async () => {
  const page = await openPage();
  const found = await page.evaluate(`(async () => {
    const text = await (await fetch("./", { cache: "no-store" })).text();
    const doc = new DOMParser().parseFromString(text, "text/html");
    const all = [...doc.querySelectorAll("*")];
    const metas = all.filter((e) => e.localName === "meta" && (e.getAttribute("http-equiv") ?? "").toLowerCase() === "content-security-policy");
    const governed = all.findIndex((e) => ["script", "link", "style", "img", "object", "embed", "iframe", "base", "form"].includes(e.localName));
    return {
      policies: metas.map((e) => e.getAttribute("content")),
      metaFirst: metas.length > 0 && all.indexOf(metas[0]) < governed,
      scripts: [...doc.scripts].map((s) => ({ src: s.getAttribute("src"), text: s.textContent })),
      handlers: all.flatMap((e) => [...e.attributes].filter((a) => /^on/i.test(a.name)).map((a) => e.localName + " " + a.name)),
      scriptUrls: all.flatMap((e) => [...e.attributes].filter((a) => /^\\s*javascript:/i.test(a.value)).map((a) => e.localName + " " + a.name)),
    };
  })()`);
  assert.equal(found.policies.length, 1, `policies in the page: ${JSON.stringify(found.policies)}`);
  assert.ok(found.metaFirst, "the policy's <meta> comes after something it should govern");
  assert.deepEqual(parsePolicy(found.policies[0]), kPolicy);
  // No script in the page itself: each is a file beside the page, by its plain name.
  assert.deepEqual(found.scripts, ["orvanta-page.js", "orvanta-words.js", "orvanta-share.js", "orvanta-fit.js", "orvanta.js"].map((src) => ({ src, text: "" })));
  assert.deepEqual(found.handlers, [], "inline event handlers");
  assert.deepEqual(found.scriptUrls, [], "javascript: addresses");
  await page.close();
});

test("docs/browser.md gives the same policy as a header, with frame-ancestors", () => {
  const docs = readFileSync(join(sourceDir, "docs/browser.md"), "utf8");
  const headers = docs.split("\n").map((line) => line.trim()).filter((line) => line.startsWith("Content-Security-Policy:"));
  assert.equal(headers.length, 1, `header lines in docs/browser.md: ${headers.join(" | ")}`);
  assert.deepEqual(parsePolicy(headers[0].slice("Content-Security-Policy:".length)), { ...kPolicy, ...kHeaderOnly });
});

test("the game runs under the policy: frames shown, no violation, no error", async () => {
  const page = await openPage();
  await awaitFrames(page, 30, { from: 0, shown: true });
  assert.deepEqual(await page.evaluate("orvantaViolations"), []);
  assert.deepEqual(page.exceptions, []);
  assert.deepEqual(page.console.filter((line) => line.type === "error" || line.type === "warning"), []);
  await page.close();
});

test("what the policy forbids is refused and reported, and has no effect", async () => {
  const page = await openPage();
  await awaitFrames(page, 5, { from: 0, shown: true });
  const foreign = server.origin.replace("127.0.0.1", "localhost");
  // Each attempt sets window.attempted when it gets through; `directive` is the one that refuses it.
  const cases = [
    { what: "an inline script", directive: "script-src-elem",
      run: `const s = document.createElement("script"); s.textContent = "window.attempted = 1"; document.body.append(s);` },
    { what: "an inline event handler", directive: "script-src-attr",
      run: `const b = document.createElement("button"); b.setAttribute("onclick", "window.attempted = 1"); document.body.append(b); b.click(); b.remove();` },
    { what: "a javascript: address", directive: "script-src-elem",
      run: `const a = document.createElement("a"); a.href = "javascript:window.attempted = 1"; document.body.append(a); a.click(); a.remove();` },
    { what: "eval", directive: "script-src",
      run: `try { eval("window.attempted = 1"); } catch (e) { if (!(e instanceof EvalError)) throw e; }` },
    { what: "new Function", directive: "script-src",
      run: `try { new Function("window.attempted = 1")(); } catch (e) { if (!(e instanceof EvalError)) throw e; }` },
    { what: "a string given to setTimeout", directive: "script-src",
      run: `setTimeout("window.attempted = 1", 0);` },
    { what: "a script from a data: address", directive: "script-src-elem",
      run: `const s = document.createElement("script"); s.src = "data:text/javascript,window.attempted=1"; document.body.append(s);` },
    { what: "a script from another server", directive: "script-src-elem",
      run: `const s = document.createElement("script"); s.src = "${foreign}/game/orvanta-page.js"; s.onload = () => (window.attempted = 1); document.body.append(s);` },
    { what: "a <base> that would move the page's relative addresses", directive: "base-uri",
      run: `const b = document.createElement("base"); b.href = "${foreign}/elsewhere/"; document.head.append(b); if (document.baseURI.startsWith("${foreign}")) window.attempted = 1; b.remove();` },
    { what: "a form sent anywhere, even to the page's own server", directive: "form-action",
      run: `const f = document.createElement("form"); f.method = "post"; f.action = "/posted"; f.target = "sink"; const i = document.createElement("iframe"); i.name = "sink"; document.body.append(i, f); f.submit();` },
    { what: "a plug-in object", directive: "object-src",
      run: `const o = document.createElement("object"); o.data = "first_frame.txt"; document.body.append(o);` },
  ];
  for (const c of cases) {
    const requestsBefore = server.requests.length;
    // DevTools lets its own expressions eval unless told not to: the attempt runs as the page's own.
    const { exceptionDetails } = await page.send("Runtime.evaluate", {
      expression: `orvantaViolations.length = 0; window.attempted = 0; (() => { ${c.run} })(); 0`,
      allowUnsafeEvalBlockedByCSP: false,
    });
    assert.equal(exceptionDetails, undefined, `${c.what}: ${exceptionDetails?.exception?.description}`);
    for (let tries = 0; tries < 40 && !(await page.evaluate("orvantaViolations.length")); tries++) await sleep(50);
    await sleep(300);
    const violations = await page.evaluate("orvantaViolations");
    assert.ok(violations.includes(c.directive), `${c.what}: violations ${JSON.stringify(violations)}, not ${c.directive}`);
    assert.equal(await page.evaluate("window.attempted"), 0, `${c.what} got through`);
    // The browser's own look for a new version of the service worker is no request of the attempt's.
    const sent = server.requests.slice(requestsBefore).filter((path) => path !== "/game/orvanta-worker.js");
    assert.deepEqual(sent, [], `${c.what}: requests reached the server`);
  }
  // The game went on meanwhile.
  await awaitFrames(page, 5, { shown: true });
  await page.close();
});

// The refusal as the page shows it: the name as the game's lines show one, a control character as
// its code.
const refusal = (shown) =>
  `cannot play the script ${shown}: a script is a file beside the page, named with letters, digits, '.', '-' and '_' only, not starting with '.'`;

test("?script= takes a plain name in the page's folder: those play, every other form is refused unfetched", async () => {
  const origin = server.origin;
  // `query` is the raw query's value, as a link would carry it; the page decodes it as
  // URLSearchParams does. `shown` is the name in the refusal; none: the name plays.
  const cases = [
    { query: "first_frame.txt" },
    { query: "Key-Script_2.v1.txt" },
    { query: "_9" },
    { query: "absent.txt", line: "cannot read the script 'absent.txt': HTTP 404" },
    // Each of these reaches a script the site really has, were it fetched.
    { query: "%2Ffirst_frame.txt", shown: "'/first_frame.txt'" },
    { query: "..%2Ffirst_frame.txt", shown: "'../first_frame.txt'" },
    { query: "sub%2Ffirst_frame.txt", shown: "'sub/first_frame.txt'" },
    { query: "sub%5Cfirst_frame.txt", shown: "'sub\\first_frame.txt'" },
    { query: "sub%252Ffirst_frame.txt", shown: "'sub%2Ffirst_frame.txt'" },
    { query: "..%252Ffirst_frame.txt", shown: "'..%2Ffirst_frame.txt'" },
    { query: "%252e%252e%252Ffirst_frame.txt", shown: "'%2e%2e%2Ffirst_frame.txt'" },
    { query: "first_frame.txt%3Fx%3D1", shown: "'first_frame.txt?x=1'" },
    { query: "first_frame.txt%23top", shown: "'first_frame.txt#top'" },
    { query: ".hidden.txt", shown: "'.hidden.txt'" },
    { query: "first%20frame.txt", shown: "'first frame.txt'" },
    { query: "%C3%BCn%C3%AF.txt", shown: "'\u00fcn\u00ef.txt'" },
    { query: encodeURIComponent(`${origin}/first_frame.txt`), shown: `'${origin}/first_frame.txt'` },
    { query: encodeURIComponent(`//${origin.slice("http://".length)}/game/first_frame.txt`), shown: `'//${origin.slice("http://".length)}/game/first_frame.txt'` },
    // Never a folder, another scheme, nothing or a line break.
    { query: ".", shown: "'.'" },
    { query: "..", shown: "'..'" },
    { query: "", shown: "''" },
    { query: "C%3A%5Cfirst_frame.txt", shown: "'C:\\first_frame.txt'" },
    { query: "file%3A%2F%2F%2Fetc%2Fpasswd", shown: "'file:///etc/passwd'" },
    { query: "data%3Atext%2Fplain%2C1.4%2520down%252027", shown: "'data:text/plain,1.4%20down%2027'" },
    { query: "javascript%3Aalert(1)", shown: "'javascript:alert(1)'" },
    { query: "first_frame.txt%0A2%20down%2013", shown: "'first_frame.txt\\x0a2 down 13'" },
  ];
  const pageRequests = sitePaths("/game");
  for (const c of cases) {
    const requestsBefore = server.requests.length;
    const page = await openPage(`?script=${c.query}`);
    const plays = c.shown === undefined && c.line === undefined;
    if (plays) {
      for (let tries = 0; !/^Game over/.test(await statusLine(page)); tries++) {
        assert.ok(tries < 600, `${c.query}: the one-frame game did not end within 30 s (${await statusLine(page)})`);
        await sleep(50);
      }
      assert.ok((await page.evaluate("orvantaFrames.length")) >= 1, `${c.query}: no frame shown`);
    } else {
      await page.waitFor(() => page.console.some((line) => line.type === "error"), 20000, `the line for ${c.query}`);
      await sleep(300);
      const errors = page.console.filter((line) => line.type === "error").map((line) => line.text);
      assert.deepEqual(errors, [c.line ?? refusal(c.shown)], c.query);
      assert.equal(await statusLine(page), errors[0], c.query);
      assert.equal(await page.evaluate("orvantaFrames.length"), 0, `${c.query}: frames were shown`);
    }
    // Only the page's own files (those the service worker does not give from its cache), and the
    // script's own name beside them exactly when it is allowed.
    const asked = [...new Set(server.requests.slice(requestsBefore))];
    const script = `/game/${decodeURIComponent(c.query)}`;
    assert.deepEqual(asked.filter((path) => !pageRequests.includes(path)), c.shown === undefined ? [script] : [], c.query);
    assert.deepEqual(await page.evaluate("orvantaViolations"), [], c.query);
    await page.close();
  }
});
