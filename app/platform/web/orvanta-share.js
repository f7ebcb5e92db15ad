"use strict";
// The page's sharing of games. "Watch a recording" (a file picked, or dropped anywhere on the page)
// plays the file in place of whatever plays: its bytes go to the game as a ?script='s do, read by
// the game's one reader, its checkpoints checked, the verdict on the status line. "Download this
// game" appears once a game of the player's is over: the recording the game made of it as it was
// played, as a file the player keeps (a blob: address, made here, never fetched from anywhere).
// A file of its own, loaded after orvanta-page.js (whose Module.page it adds to) and before the game.
(function () {
  const canvas = document.getElementById("game");
  const picker = document.getElementById("watch-file");
  const link = document.getElementById("download-game");
  let ready = false;
  let waiting = null;  // a file picked before the game could take it
  let picks = 0;  // files picked or dropped so far: only the latest is played, however long the
                  // reading of an earlier one takes
  // An hour of play records into about a megabyte. A larger file (a film dropped by mistake) is
  // refused before it is read, rather than copied whole into the game's memory.
  const kLargestFile = 64 * 1024 * 1024;

  // Afterwards Enter plays a game of the player's, as it does after a game over.
  function play(name, bytes) {
    canvas.style.display = "";  // a line that refused the previous file hid it
    Module.page.playScript(name, bytes, true);
  }

  // A file that cannot be played is said on the page's line and in the console; what plays goes on.
  function refuse(file, why) {
    const text = "cannot play the recording " + Module.page.quoted(file.name) + ": " + why;
    Module.page.showLine(text);
    console.error(text);
  }

  async function watch(file) {
    const pick = ++picks;
    if (file.size > kLargestFile) {
      refuse(file, `${file.size} bytes is more than a recording holds (${kLargestFile} at most)`);
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (e) {
      if (pick === picks) refuse(file, e.message);
      return;
    }
    if (pick !== picks) return;  // another file came meanwhile
    if (ready) play(file.name, bytes);
    else waiting = [file.name, bytes];
  }

  picker.addEventListener("change", () => {
    const file = picker.files[0];
    // The same file can be picked again, and the picker lets go of the keyboard: Enter and the
    // arrows are the game's.
    picker.value = "";
    picker.blur();
    if (file) watch(file);
  });

  // Dropping a file anywhere on the page watches it; the browser would otherwise open it in place
  // of the page.
  const carriesFiles = (e) => e.dataTransfer && [...e.dataTransfer.types].includes("Files");
  document.addEventListener("dragover", (e) => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    e.dataTransfer.dropEffect = "copy";
  });
  document.addEventListener("drop", (e) => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    const file = e.dataTransfer.files[0];
    if (file) watch(file);
  });

  // The file's name: when the game was over, in the player's local time.
  function fileName() {
    const now = new Date();
    const two = (n) => String(n).padStart(2, "0");
    return `orvanta-${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}-` +
      `${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}.orvanta-game`;
  }

  // The link to the game just over replaces the one before: each game's recording stays until the
  // next game is over.
  Module.page.offerGame = (bytes) => {
    withdrawGame();
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/x-orvanta-game" }));
    link.download = fileName();
    link.hidden = false;
  };
  const withdrawGame = () => {
    if (link.href) URL.revokeObjectURL(link.href);
    link.removeAttribute("href");
    link.hidden = true;
  };

  Module.postRun.push(() => {
    ready = true;
    if (waiting) play(...waiting);
    waiting = null;
  });
})();
