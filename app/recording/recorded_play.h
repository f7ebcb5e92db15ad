// A game played with a recording: recorded as the player plays it, or a recording played back in
// the window for watching. The frames are the game's own (RunFrame); this adds what a recording
// needs around them: the checkpoints, the file written in time, the recording's end, and the
// player's Escape that ends the watching.
#pragma once
#include <cstdint>
#include <string>

#include "app/recording/checkpoints.h"
#include "app/game.h"
#include "app/recording/recording.h"
#include "app/recording/watch.h"
#include "app/window.h"

// The caption of a window that shows a recording: "Orvanta — watching NAME", NAME the file's own
// name without its folders (either slash: a Windows path too), so whoever looks knows it is no game
// of theirs.
std::string WatchingCaption(const std::string& path);

// Plays until the game ends; the window's key events must already go to `writer`, which gets the
// checkpoints too. A recording that can no longer be written is said once on standard error, and
// play goes on. Returns the game's exit status, as RunGame.
int PlayRecorded(Game& game, Window& window, Canvas& canvas, RecordingWriter& writer);

// Plays a recording back, its keys already given to the window (Window::PlayKeys), until `watch`
// ends it (the game ended, the recording ended, a checkpoint differs) or the player presses Escape,
// after which the watch has not ended and there is no verdict to show. The last ball's wait comes
// before the verdict, as in a game.
void WatchRecording(Game& game, Window& window, Canvas& canvas, Watch& watch);

// The watch has ended with `verdict`: the caption says its words after the watching one
// (WatchingCaption), and the last frame stays up until the player presses Escape. The status is
// the game's from here on, whatever becomes of the display (Window::GameOver).
void ShowVerdict(Window& window, const Verdict& verdict);
