"use strict";
// The game's size on the page: the canvas as large as the window holds it with the side panel (the
// line, the "Full screen" button, the footer, the picker and the link) beside it or below it,
// whichever leaves the game more room, the two centred together and nothing past the window's
// edges, so the page never scrolls. In full screen the game alone fills the screen's limiting side,
// its line over its foot. The size and place are whole device pixels; the game gives the canvas's
// buffer the smallest whole-number enlargement of the frame at least that large (platform.cpp),
// and the browser smooths it down, or shows it pixelated where the size is a whole multiple.
// Fits again on a resize, a rotation, a zoom, a change of device pixel ratio, full screen in or out,
// and a panel of a new height (a longer status line, the download link shown).
(function () {
  const stage = document.getElementById("stage");
  const canvas = document.getElementById("game");
  const side = document.getElementById("side");
  const full = document.getElementById("full");
  const kFrameWidth = 800, kFrameHeight = 600;
  const kPad = 4, kGap = 8, kSideWidth = 208;  // CSS pixels
  // The shown size in device pixels; the buffer follows it at the game's next frame.
  let shown = [kFrameWidth, kFrameHeight];
  let fittedRatio = 0;  // the device pixel ratio `shown` is for

  // The game's size goes in steps of a "unit", whole CSS pixels that are also whole device pixels
  // (1 at a ratio of 1, 2 or 3; 2 at 1.5; 4 at 1.25 or 1.75). A browser may lay the page out in
  // CSS pixels and snap each box to a whole one (Chromium under device emulation does), or in
  // device pixels; either way the canvas then lies on whole device pixels, and is not blended with
  // its neighbour by a fraction of one.
  function unit(ratio) {
    for (let c = 1; c <= 8; c++) if (Math.abs(c * ratio - Math.round(c * ratio)) < 1e-6) return c;
    return 1;
  }

  // The game 4 x 3 units `times` as large, as large as fits in roomWidth x roomHeight CSS pixels.
  function largest(roomWidth, roomHeight, ratio) {
    const c = unit(ratio);
    return Math.max(1, Math.floor(Math.min(roomWidth / (4 * c), roomHeight / (3 * c)) + 1e-9));
  }

  // The canvas `times` 4 x 3 units large, its top-left corner at (x, y) CSS pixels moved onto a
  // unit; returns its size in CSS pixels.
  function showGame(times, x, y, ratio) {
    const c = unit(ratio);
    const width = 4 * c * times, height = 3 * c * times;
    shown = [Math.round(width * ratio), Math.round(height * ratio)];
    canvas.style.left = Math.round(x / c) * c + "px";
    canvas.style.top = Math.round(y / c) * c + "px";
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    sharpen();
    return [width, height];
  }

  // Pixelated only where the shown size is a whole multiple of the buffer, each of its pixels then
  // an exact square of device pixels; anywhere else the browser's smoothing blends a block's edges.
  function sharpen() {
    const [width, height] = shown;
    const times = width / canvas.width;
    const whole = Number.isInteger(times) && height === canvas.height * times;
    canvas.style.imageRendering = whole ? "pixelated" : "auto";
  }

  function fitFullScreen(ratio) {
    stage.className = "";
    side.removeAttribute("style");
    const width = stage.clientWidth, height = stage.clientHeight;
    const times = largest(width, height, ratio), c = unit(ratio);
    showGame(times, (width - 4 * c * times) / 2, (height - 3 * c * times) / 2, ratio);
  }

  // The panel's height when it lies below the game, as wide as the window.
  function heightBelow(width) {
    stage.className = "below";
    side.style.cssText = `left: ${kPad}px; top: 0; width: ${width}px; max-height: none`;
    return side.offsetHeight;
  }

  function placeSide(x, y, width, bottom) {
    side.style.cssText = `left: ${x}px; top: ${y}px; width: ${width}px; max-height: ${Math.max(0, bottom - y)}px`;
  }

  function fit() {
    const ratio = window.devicePixelRatio || 1;
    fittedRatio = window.devicePixelRatio;
    if (document.fullscreenElement === stage) {
      fitFullScreen(ratio);
      return;
    }
    const width = stage.clientWidth, height = stage.clientHeight, c = unit(ratio);
    const wide = width - 2 * kPad;
    const sideHeight = heightBelow(wide);
    const beside = largest(wide - kGap - kSideWidth, height - 2 * kPad, ratio);
    const below = largest(wide, height - 2 * kPad - kGap - sideHeight, ratio);
    if (beside >= below) {
      stage.className = "beside";
      const x = (width - (4 * c * beside + kGap + kSideWidth)) / 2;
      const [gameWidth] = showGame(beside, x, (height - 3 * c * beside) / 2, ratio);
      const box = canvas.style;
      placeSide(parseFloat(box.left) + gameWidth + kGap, parseFloat(box.top), kSideWidth, height - kPad);
    } else {
      const y = Math.max(kPad, (height - (3 * c * below + kGap + sideHeight)) / 2);
      const [, gameHeight] = showGame(below, (width - 4 * c * below) / 2, y, ratio);
      placeSide(kPad, parseFloat(canvas.style.top) + gameHeight + kGap, wide, height - kPad);
    }
  }

  // A media query for the present device pixel ratio stops matching when it changes (a zoom, the
  // window moved to another display); then a query for the new one takes over.
  function watchRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener("change", () => {
      fit();
      watchRatio();
    }, { once: true });
  }

  // The Fullscreen API on the stage, and on a phone the landscape where the browser allows locking
  // it; a refusal of either leaves the page as it is.
  function goFullScreen() {
    full.blur();  // the keys belong to the game, not to the button
    stage.requestFullscreen()
      .then(() => (screen.orientation && screen.orientation.lock ? screen.orientation.lock("landscape") : undefined))
      .catch(() => {});
  }

  // The game asks before each frame: a change of ratio that came with no event (Chromium's device
  // emulation sends none) is caught there.
  Module.page.shownSize = () => {
    if (window.devicePixelRatio !== fittedRatio) fit();
    return shown;
  };
  Module.page.canvasSized = sharpen;
  window.addEventListener("resize", fit);
  document.addEventListener("fullscreenchange", fit);
  // The panel's text and what it shows (the line, the link once a game is over) change its height.
  new MutationObserver(fit).observe(side, { childList: true, characterData: true, subtree: true, attributeFilter: ["hidden"] });
  watchRatio();
  full.hidden = !document.fullscreenEnabled;
  full.addEventListener("click", goFullScreen);
  fit();
})();
