// What the browser checks and the pace measurement share: a static server on 127.0.0.1 for the
// page's folder, and headless Chromium driven over its DevTools protocol through a pipe (no
// WebSocket, no npm package): pages, their console, script evaluation and real input events.
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize, sep } from "node:path";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".txt": "text/plain; charset=utf-8",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

// Serves the files of `folders` (the first that has a name wins) on `host` (127.0.0.1 unless
// told) at a free port. Every request's path is noted in `requests`, so a check can see what the
// page fetched.
export async function serve(folders, host = "127.0.0.1") {
  const requests = [];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    requests.push(path);
    // A folder's address is its index.html, as any static server has it.
    const name = path.endsWith("/") ? path + "index.html" : path;
    for (const folder of folders) {
      const file = normalize(join(folder, name));
      if (!file.startsWith(normalize(folder) + sep)) continue;
      try {
        if (!statSync(file).isFile()) continue;
        response.writeHead(200, { "Content-Type": kTypes[extname(file)] ?? "application/octet-stream" });
        response.end(readFileSync(file));
        return;
      } catch {
        continue;
      }
    }
    response.writeHead(404, { "Content-Type": "text/plain" });
    response.end("not found");
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const origin = `http://${host}:${server.address().port}`;
  return { origin, requests, close: () => new Promise((resolve) => server.close(resolve)) };
}

// This machine's network is closed: without these Chromium's background services try to reach
// the outside and fill the log with their failures. SwiftShader gives WebGL with no GPU.
const kFlags = [
  "--headless=new",
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--disable-quic",
  "--no-first-run",
  "--no-default-browser-check",
  "--mute-audio",
  // The page fits the game to the window: here a little under the frame's size, so the canvas's
  // buffer is the frame itself, as quick to draw as it gets (test_fit.mjs sets other sizes).
  "--window-size=820,700",
  "--remote-debugging-pipe",
];

// One Chromium with a fresh profile. `extraFlags` adds to the flags above (a lifted frame rate
// limit, WebGL switched off). Root needs --no-sandbox.
export async function launch(extraFlags = []) {
  const profile = mkdtempSync(join(tmpdir(), "orvanta-chromium-"));
  const flags = [...kFlags, `--user-data-dir=${profile}`, ...extraFlags];
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  const executable = process.env.ORVANTA_CHROMIUM ?? "/usr/bin/chromium";
  const child = spawn(executable, [...flags, "about:blank"], { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
  let log = "";
  child.stderr.on("data", (chunk) => (log = (log + chunk).slice(-20000)));
  const browser = new Browser(child, child.stdio[3], child.stdio[4], () => log);
  const exited = new Promise((resolve) => child.on("exit", resolve));
  browser.closeAll = async () => {
    try {
      await Promise.race([browser.send("Browser.close"), exited]);
    } catch {
      // already gone
    }
    const timer = setTimeout(() => child.kill("SIGKILL"), 5000);
    await exited;
    clearTimeout(timer);
    rmSync(profile, { recursive: true, force: true });
  };
  await browser.send("Browser.getVersion");
  return browser;
}

// The DevTools protocol over --remote-debugging-pipe: JSON messages ended by a NUL byte.
class Browser {
  constructor(child, toBrowser, fromBrowser, log) {
    this.child = child;
    this.toBrowser = toBrowser;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = new Set();
    this.log = log;
    let buffer = Buffer.alloc(0);
    fromBrowser.on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0; buffer = buffer.subarray(end + 1)) {
        this.receive(JSON.parse(buffer.subarray(0, end).toString("utf8")));
      }
    });
    child.on("exit", () => {
      for (const { reject } of this.waiting.values()) reject(new Error("Chromium exited: " + this.log().slice(-2000)));
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (!call) return;
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject, method });
      this.toBrowser.write(JSON.stringify(message) + "\0");
    });
  }

  // A new tab, attached, with its runtime, page and log events on; its console lines are kept.
  async newPage() {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await Promise.all(["Runtime.enable", "Page.enable", "Network.enable"].map((m) => page.send(m)));
    return page;
  }
}

class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.console = [];  // {type, text}, in order
    this.exceptions = [];
    this.urls = [];  // every URL the page asked for
    this.watchers = new Set();
    browser.listeners.add((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === "Runtime.consoleAPICalled") {
        const text = message.params.args.map((arg) => (arg.value !== undefined ? String(arg.value) : arg.description ?? "")).join(" ");
        this.console.push({ type: message.params.type, text });
      } else if (message.method === "Runtime.exceptionThrown") {
        this.exceptions.push(message.params.exceptionDetails.exception?.description ?? message.params.exceptionDetails.text);
      } else if (message.method === "Network.requestWillBeSent") {
        this.urls.push(message.params.request.url);
      }
      for (const watcher of this.watchers) watcher();
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  // Runs `expression` in the page and returns its value (awaited when it is a promise).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send("Runtime.evaluate", {
      expression,
      awaitPromise: true,
      returnByValue: true,
    });
    if (exceptionDetails) throw new Error(`in the page: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  // Runs `source` in every document this tab loads from now on, before the page's own scripts.
  addInitScript(source) {
    return this.send("Page.addScriptToEvaluateOnNewDocument", { source });
  }

  async goto(url) {
    const loaded = new Promise((resolve) => {
      const listener = (message) => {
        if (message.sessionId === this.sessionId && message.method === "Page.loadEventFired") {
          this.browser.listeners.delete(listener);
          resolve();
        }
      };
      this.browser.listeners.add(listener);
    });
    const result = await this.send("Page.navigate", { url });
    if (result.errorText) throw new Error(`cannot open ${url}: ${result.errorText}`);
    await loaded;
  }

  // Resolves once `test()` holds, checked after every event of the page and every 50 ms;
  // rejects after `ms` with `what` and the console's last lines.
  waitFor(test, ms, what) {
    return new Promise((resolve, reject) => {
      const done = (ok, value) => {
        clearInterval(poll);
        clearTimeout(timer);
        this.watchers.delete(check);
        ok ? resolve(value) : reject(value);
      };
      const check = () => {
        const value = test();
        if (value) done(true, value);
      };
      const poll = setInterval(check, 50);
      const timer = setTimeout(() => {
        const last = this.console.slice(-5).map((line) => line.text).join(" | ");
        done(false, new Error(`${what}: not within ${ms} ms (console: ${last})`));
      }, ms);
      this.watchers.add(check);
      check();
    });
  }

  // A real key event through Chromium's input pipeline, as a keyboard would send it.
  key(type, key) {
    return this.send("Input.dispatchKeyEvent", {
      type,
      key: key.key,
      code: key.code,
      windowsVirtualKeyCode: key.keyCode,
      nativeVirtualKeyCode: key.keyCode,
      autoRepeat: key.repeat ?? false,
      ...(key.text ? { text: key.text } : {}),
    });
  }

  close() {
    return this.browser.send("Target.closeTarget", { targetId: this.targetId });
  }
}
