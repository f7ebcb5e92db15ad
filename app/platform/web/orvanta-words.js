"use strict";
// The page's words for the hands in use: the keyboard, a game controller or a touch screen, told
// apart by what the player last used, and the footer, the status line and the end button worded for
// them; the end button itself (it presses Escape through the game's keyboard model); and the line a
// screen reader is told (score, spare balls, level), a few times a second at most. The game's own
// drawn text is never touched. Loaded after orvanta-page.js, whose Module.page it adds to.
(function () {
  const line = document.getElementById("line");
  const footer = document.getElementById("hands");
  const endButton = document.getElementById("end");
  const said = document.getElementById("said");

  const kFooter = {
    keys: "Left and Right (or A and D) move the bat, Enter (or Space) launches the ball, Escape ends the game.",
    pad: "The d-pad or the left stick moves the bat, A or Start launches the ball, Back ends the game.",
    touch: "Hold a finger left or right of the bat to move it there; tap the game to launch the ball.",
  };
  // The game's lines speak of keys (the launch key the player chose, Enter by default); for a pad or
// a finger the same line in their words.
  const kWords = {
    keys: [],
    pad: [[/press \S+ to/g, "press A to"], [/\S+ stops it/g, "Back stops it"]],
    touch: [[/press \S+ to/g, "tap the game to"], [/\S+ stops it/g, "\u201cStop watching\u201d stops it"]],
  };
  const kEndLabel = { game: "End this game", watch: "Stop watching" };

  let hands = "keys";
  let raw = "";  // the status line as the game or the page said it, in the keyboard's words
  let playing = "";

  function worded(text) {
    return kWords[hands].reduce((shown, [from, to]) => shown.replace(from, to), text);
  }

  function render() {
    line.textContent = worded(raw);
    footer.textContent = kFooter[hands];
  }

  // The line's text, kept in the keyboard's words and shown in the words of the hands in use.
  Module.page.wordLine = (text) => {
    raw = text;
    line.textContent = worded(raw);
  };

  // What the player uses now: "keys", "pad" or "touch". The mouse counts as the keyboard's: its
  // player has the keys at hand.
  Module.page.handsUsed = (now) => {
    if (now === hands) return;
    hands = now;
    render();
  };
  window.addEventListener("keydown", () => Module.page.handsUsed("keys"), true);
  document.addEventListener("pointerdown", (e) => {
    Module.page.handsUsed(e.pointerType === "touch" || e.pointerType === "pen" ? "touch" : "keys");
  }, true);

  // The end button ends the player's game, or stops a recording watched, as Escape does.
  Module.page.showPlaying = (what) => {
    playing = what;
    endButton.hidden = !(what in kEndLabel);
    if (!endButton.hidden) endButton.textContent = kEndLabel[what];
  };
  endButton.addEventListener("click", () => {
    endButton.blur();  // the keys are the game's, not the button's
    if (playing in kEndLabel && Module.page.pressEscape) Module.page.pressEscape();
  });

  // The screen reader's line: the panel's numbers when they change, said politely, and no more
  // than once in `kQuiet` ms (the latest then), so a run of bricks is not read out one by one.
  const kQuiet = 1500;
  let pending = null, quietUntil = 0, timer = 0;
  function say() {
    timer = 0;
    if (pending === null) return;
    said.textContent = pending;
    pending = null;
    quietUntil = performance.now() + kQuiet;
  }
  Module.page.tellStatus = (score, lives, level) => {
    pending = `Score ${score}, ${lives <= 0 ? "no spare ball" : lives === 1 ? "1 spare ball" : `${lives} spare balls`}, level ${level}`;
    const wait = quietUntil - performance.now();
    if (wait <= 0) say();
    else if (!timer) timer = setTimeout(say, wait);
  };

  render();
})();
