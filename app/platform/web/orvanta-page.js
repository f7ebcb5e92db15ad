"use strict";
// The page's part: what to play (the query), the keys and the speed (the query, or the page's own
// controls, which load the page again with them), the script fetched from beside the page, the
// status line, and the "orvanta-frame" event the game dispatches on the canvas after each frame it
// shows.
// A file of its own, not inline, so the page's policy can allow scripts from its own server only.
(function () {
  const canvas = document.getElementById("game");
  const line = document.getElementById("line");
  const query = new URLSearchParams(location.search);
  const trace = query.has("trace") ? 1 : 0;
  const fast = query.has("fast") ? 1 : 0;

  function showLine(text) {
    line.textContent = text;
    line.className = "";
  }
  // In place of the game, and the same line in the console.
  function showError(text) {
    canvas.style.display = "none";
    line.textContent = text;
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
  function playScript(name, bytes) {
    const namePointer = Module.allocateUTF8(name);
    const bytesPointer = Module._malloc(Math.max(bytes.length, 1));
    try {
      Module.HEAPU8.set(bytes, bytesPointer);
      Module._orvanta_play_script(namePointer, bytesPointer, bytes.length, trace, fast);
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
    playScript(name, bytes);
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
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    postRun: [() => start()],  // after main(), which starts the platform
    onAbort: (what) => showError("the game stopped: " + what),
  };
})();
