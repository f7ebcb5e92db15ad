"use strict";
// The page's part: what to play (the query), the keys and the speed (the query, or the page's own
// controls, which load the page again with them), the script fetched from beside the page, the
// status line, the "orvanta-frame" event the game dispatches on the canvas after each frame it
// shows, the one line a page opened from disk shows, and the service worker that keeps the site for
// offline play. A file of its own, not inline, so the page's policy can allow scripts from its own
// server only.
(function () {
  const canvas = document.getElementById("game");
  const line = document.getElementById("line");
  const query = new URLSearchParams(location.search);
  const trace = query.has("trace") ? 1 : 0;
  const fast = query.has("fast") ? 1 : 0;
  const fromDisk = location.protocol === "file:";

  // Through orvanta-words.js, which words the game's lines for the hands in use.
  function setLine(text) {
    if (Module.page.wordLine) Module.page.wordLine(text);
    else line.textContent = text;
  }
  function showLine(text) {
    setLine(text);
    line.className = "";
  }
  // In place of the game, and the same line in the console.
  function showError(text) {
    canvas.style.display = "none";
    setLine(text);
    line.className = "error";
    console.error(text);
  }

  // As the game's own lines show a name: between single quotes, its first 60 characters, a control
  // character as its code so a name cannot break the line.
  function quoted(name) {
    const shown = (name.length > 60 ? name.slice(0, 60) : name).replace(/[\x00-\x1f\x7f-\x9f\u2028\u2029]/g, (c) => {
      const code = c.charCodeAt(0);
      return code < 0x100 ? "\\x" + code.toString(16).padStart(2, "0") : "\\u" + code.toString(16);
    });
    return "'" + shown + (name.length > 60 ? "..." : "") + "'";
  }

  // A script is a file in the page's own folder, named plainly: ASCII letters, digits, '.', '-' and
  // '_', not starting with '.'. No separator, no '..', no scheme, query or percent sign can get in,
  // so the name cannot reach another folder of the server, nor another server.
  const kPlainName = /^[A-Za-z0-9_-][A-Za-z0-9._-]*$/;

  async function fetchScript(name) {
    if (!kPlainName.test(name)) {
      throw new Error("cannot play the script " + quoted(name) +
        ": a script is a file beside the page, named with letters, digits, '.', '-' and '_' only, not starting with '.'");
    }
    let response;
    try {
      response = await fetch(new URL(name, location.href), { cache: "no-store" });
    } catch (e) {
      throw new Error("cannot read the script " + quoted(name) + ": " + e.message);
    }
    if (!response.ok) {
      throw new Error("cannot read the script " + quoted(name) + ": HTTP " + response.status);
    }
    return new Uint8Array(await response.arrayBuffer());
  }

  // The script goes to the game as the file's bytes: the game's one reader judges them, as the
  // desktop's does, with nothing decoded on the way.
  // `leadOn`: after the script Enter plays a game of the player's; else nothing more plays.
  function playScript(name, bytes, leadOn) {
    const namePointer = Module.allocateUTF8(name);
    const bytesPointer = Module._malloc(Math.max(bytes.length, 1));
    try {
      Module.HEAPU8.set(bytes, bytesPointer);
      Module._orvanta_play_script(namePointer, bytesPointer, bytes.length, trace, fast, leadOn ? 1 : 0);
    } finally {
      Module._free(bytesPointer);
      Module._free(namePointer);
    }
  }

  // Keys typed into the Keys box, or choosing in the Speed list, are theirs, not the game's. The
  // game listens on the window in the capture phase, so only a listener there before it (this one,
  // which runs first) can keep them from it.
  for (const type of ["keydown", "keyup"]) {
    window.addEventListener(type, (e) => {
      if (e.target && (e.target.id === "keys" || e.target.id === "speed")) e.stopImmediatePropagation();
    }, true);
  }

  // The keys and speed controls show what the address asks for and, changed, load the page again
  // asking for theirs: a fresh game with them, as a new process would be.
  function offerChoices() {
    const keys = document.getElementById("keys");
    const speed = document.getElementById("speed");
    if (!keys || !speed) return;
    keys.value = query.get("keys") ?? "";
    const asked = query.get("speed") ?? "100";
    if (![...speed.options].some((option) => option.value === asked)) speed.add(new Option(asked + " %", asked));
    speed.value = asked;
    function apply() {
      const asked = new URLSearchParams(location.search);
      if (keys.value.trim() === "") asked.delete("keys"); else asked.set("keys", keys.value.trim());
      if (speed.value === "100") asked.delete("speed"); else asked.set("speed", speed.value);
      location.search = asked.toString();
    }
    keys.addEventListener("change", apply);
    speed.addEventListener("change", apply);
  }

  // The address's keys and speed go to the game before anything plays; false when it refused them
  // (its line on the page says why).
  function choose() {
    const keys = query.get("keys");
    const speed = query.get("speed");
    const keysPointer = keys === null ? 0 : Module.allocateUTF8(keys);
    const speedPointer = speed === null ? 0 : Module.allocateUTF8(speed);
    try {
      return Module._orvanta_choose(keysPointer, speedPointer) === 0;
    } finally {
      if (keysPointer) Module._free(keysPointer);
      if (speedPointer) Module._free(speedPointer);
    }
  }

  async function start() {
    offerChoices();
    if (!choose()) return;
    const name = query.get("script");
    if (name === null) {
      Module._orvanta_play(trace);
      return;
    }
    let bytes;
    try {
      bytes = await fetchScript(name);
    } catch (e) {
      showError(e.message);
      return;
    }
    // A trace or a check at full speed ends with the script's game, as the replay tool's run does.
    playScript(name, bytes, !trace && !fast);
  }

  // A file the player gave that the game's reader refuses. One that is no recording at all (its
  // first line is neither a recording's header nor a key script's) is said so in a player's words;
  // what else the reader says of a damaged recording is kept as it is.
  function refuse(name, verdict, after) {
    const reader = "cannot play the script " + quoted(name) + ": ";
    const why = verdict.startsWith(reader) ? verdict.slice(reader.length) : verdict;
    const text = /^line 1:/.test(why) ? quoted(name) + " is not a recording of this game" : verdict;
    canvas.style.display = "";
    showLine(text + after);
    console.error(text);
  }

  // Opened from disk (the zip's index.html double-clicked), the browser refuses the game's own
  // files to the page: one line says what to do instead.
  const kFromDisk = "Orvanta must be served by a web server: in its folder, run python3 -m http.server " +
    "and open http://localhost:8000/ (README.txt says more)";

  // The worker keeps the site's files, all of one version, so a page seen once plays offline.
  // Only where the browser allows one (an http: page other than localhost has none); a refusal
  // changes nothing but the offline play.
  function keepForOffline() {
    if (fromDisk || !("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("orvanta-worker.js").catch((e) => console.warn("offline play is not kept: " + e.message));
  }

  window.Module = {
    canvas: canvas,
    page: {
      showLine: showLine,
      showError: showError,
      framePresented: (frame) => canvas.dispatchEvent(new CustomEvent("orvanta-frame", { detail: frame })),
      // shownSize and canvasSized: orvanta-fit.js
      // For orvanta-share.js: a file the player picked or dropped plays as a ?script= does.
      playScript: playScript,
      quoted: quoted,
      refuse: refuse,
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    // After main(), which starts the platform; the worker's fetches then wait for the game's own.
    postRun: [() => start(), keepForOffline],
    onAbort: (what) => showError("the game stopped: " + what),
  };
  // From disk the game's code is never asked for, so nothing but the one line is said.
  if (fromDisk) {
    Module.instantiateWasm = () => {
      showError(kFromDisk);
      return {};
    };
  }
})();
