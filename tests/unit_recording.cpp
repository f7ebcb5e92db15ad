// Recordings through the game's own sessions on the virtual platform: a game recorded as it is
// played comes back through every checkpoint, and a recording that differs from the game is
// stopped at the frame where it does; the file is on disk as the game goes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <stdexcept>

#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/recording/checkpoints.h"
#include "app/quoted.h"
#include "app/recording/recording.h"
#include "app/recording/recorded_play.h"
#include "app/recording/script_loader.h"
#include "app/recording/state_line.h"
#include "objects/keys.h"
#include "tools/headless_game.h"
#include "app/platform/virtual/controls.h"

namespace {

KeyEvent At(int32_t frame, int32_t query, EventKind kind, int32_t code = 0) {
  return {frame, query, kind, code};
}

// A game with every kind of event: Right held and let go, a repeat, a switch of programs with Left
// held, Enter launching a ball the bat misses (lost in frame 33), Enter pressed again, a second
// launch, and Escape in frame 150; one event waits for a turn of a frame that comes later in the
// script than in time.
std::vector<KeyEvent> AGame() {
  return {At(2, 1, EventKind::kDown, kKeyRight),   At(8, 2, EventKind::kRepeat, kKeyRight),
          At(20, 1, EventKind::kUp, kKeyRight),    At(3, 3, EventKind::kDown, kKeyEnter),
          At(4, 1, EventKind::kUp, kKeyEnter),     At(70, 1, EventKind::kDown, kKeyLeft),
          At(75, 2, EventKind::kDeactivate),       At(90, 4, EventKind::kActivate),
          At(91, 1, EventKind::kRepeat, kKeyLeft), At(95, 1, EventKind::kUp, kKeyLeft),
          At(100, 3, EventKind::kDown, kKeyEnter), At(101, 1, EventKind::kUp, kKeyEnter),
          At(150, 4, EventKind::kDown, kKeyEscape)};
}

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "orvanta-recording.XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::vector<std::string> LinesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path);
  for (const std::string& line : lines) out << line << '\n';
}

// Records `events` played as a script through the game's recording session; returns the last
// frame's state line.
std::string Record(std::vector<KeyEvent> events, const std::string& path) {
  HeadlessGame game(std::move(events));
  RecordingWriter writer;
  std::string error;
  EXPECT_TRUE(writer.Create(path, {"orvanta", "9.8.7", "linux"}, error)) << error;
  game.window.RecordKeys([&writer](const KeyEvent& event) { writer.Event(event); });
  EXPECT_EQ(PlayRecorded(game.game, game.window, *game.canvas, writer), 0);
  std::string state;
  AppendStateLine(state, game.game, game.frame(), FrameEnd::kEscape, WallInLine::kLeftOut);
  return state;
}

struct Watched {
  int status;
  std::string mismatch;  // the line said when it did not pass; empty when it did
  int32_t frames;
  size_t passed;
  std::string state;    // after the last frame, as if it had ended the game by Escape
  std::string verdict;  // for the caption; empty: the player stopped the watching
  std::string said;     // the verdict's one line, with its detail
};

// Plays the recording at `path` back through the game's watching session, as the game does.
Watched WatchBack(const std::string& path, std::function<void(Keyboard&)> player = {},
                  int32_t rules = kRules) {
  Watch watch = WatchFile(path, rules);
  const Verdict& verdict = watch.verdict();
  if (watch.refused()) return {verdict.status, verdict.Told(), 0, 0, "", "", verdict.Told()};
  // The player's own keys, if any, come from the virtual platform; the recording's through the
  // window.
  HeadlessGame game(
      {}, CanvasKind::kDark, {}, player ? player : [](Keyboard&) {});
  game.window.PlayKeys(ScriptedKeys(watch.TakeEvents()));
  WatchRecording(game.game, game.window, *game.canvas, watch);
  Watched watched;
  watched.status = verdict.status;
  watched.mismatch = verdict.status == kGameEnded ? "" : verdict.line;
  watched.verdict = verdict.words;
  watched.said = verdict.Told();
  watched.frames = game.frame();
  watched.passed = watch.passed();
  AppendStateLine(watched.state, game.game, game.frame(), FrameEnd::kEscape, WallInLine::kLeftOut);
  return watched;
}

// AGame recorded into a file of its own, its end state and its lines kept.
class RecordedGame : public ::testing::Test {
 protected:
  TempDir dir;
  const std::string path = dir.File("game.txt");
  const std::string endState = Record(AGame(), path);
  const std::vector<std::string> lines = LinesOf(path);
};

TEST_F(RecordedGame, HoldsTheEventsAtTheirTurnsAndACheckpointEverySecondAndAtTheEnd) {
  // A checkpoint line shown by its first two words.
  std::vector<std::string> shown;
  for (const std::string& line : lines) {
    const size_t at = line.find(" checkpoint {\"frame\":" + line.substr(0, line.find(' ')) + ",");
    shown.push_back(at == std::string::npos ? line : line.substr(0, at) + " checkpoint");
  }
  // In the order the game took them, each at its turn, the deactivation and activation as such,
  // and each checkpoint after its frame's events.
  const std::vector<std::string> expected = {"recording 1 orvanta 9.8.7 linux rules 1",
                                             "2.1 down 39",
                                             "3.3 down 13",
                                             "4.1 up 13",
                                             "8.2 repeat 39",
                                             "20.1 up 39",
                                             "60 checkpoint",
                                             "70.1 down 37",
                                             "75.2 deactivate",
                                             "90.4 activate",
                                             "91.1 repeat 37",
                                             "95.1 up 37",
                                             "100.3 down 13",
                                             "101.1 up 13",
                                             "120 checkpoint",
                                             "150.4 down 27",
                                             "150 checkpoint"};
  EXPECT_EQ(shown, expected);
  EXPECT_NE(lines.back().find("\"end\":\"escape\"}"), std::string::npos) << lines.back();
}

TEST_F(RecordedGame, PlaysBackThroughEveryCheckpointToTheSameEnd) {
  const Watched watched = WatchBack(path);
  EXPECT_EQ(watched.status, 0) << watched.mismatch;
  EXPECT_EQ(watched.frames, 150);
  EXPECT_EQ(watched.passed, 3u);
  EXPECT_EQ(watched.state, endState);
}

TEST(Recording, ALastBallLostEndsTheRecordingWithItsCheckpoint) {
  TempDir dir;
  const std::string path = dir.File("lost.txt");
  std::vector<KeyEvent> events = {At(1, 1, EventKind::kDown, kKeyLeft)};
  for (int32_t launch : {1, 31, 61, 91}) {
    events.push_back(At(launch, 3, EventKind::kDown, kKeyEnter));
    events.push_back(At(launch + 1, 1, EventKind::kUp, kKeyEnter));
  }
  events.push_back(At(120, 4, EventKind::kDown, kKeyEscape));  // after the end: never taken
  Record(events, path);
  const std::vector<std::string> lines = LinesOf(path);
  EXPECT_EQ(lines.back().rfind("120 checkpoint {\"frame\":120,", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find("\"lives\":-1,"), std::string::npos);
  EXPECT_NE(lines.back().find("\"end\":\"lost\""), std::string::npos);
  for (const std::string& line : lines) EXPECT_EQ(line.find(" 27"), std::string::npos) << line;
  const Watched watched = WatchBack(path);
  EXPECT_EQ(watched.status, 0) << watched.mismatch;
  EXPECT_EQ(watched.frames, 120);
  EXPECT_EQ(watched.passed, 2u);
}

// Replaces the line that starts with `start` by what `change` makes of it; nothing: no line.
using Change = std::function<std::vector<std::string>(const std::string& line)>;
std::vector<std::string> Changed(const std::vector<std::string>& lines, const std::string& start,
                                 const Change& change) {
  std::vector<std::string> out;
  bool found = false;
  for (const std::string& line : lines) {
    if (found || line.rfind(start, 0) != 0) {
      out.push_back(line);
      continue;
    }
    found = true;
    for (const std::string& to : change(line)) out.push_back(to);
  }
  EXPECT_TRUE(found) << start;
  return out;
}

// What a recording holds against the game that plays it back, and where the watching stops.
TEST_F(RecordedGame, StopsAtTheFirstCheckpointTheGameDoesNotPass) {
  const auto to = [](std::string line) {
    return [line](const std::string&) { return std::vector<std::string>{line}; };
  };
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int32_t frames;        // where the watching stops
    size_t passed;         // checkpoints passed
    const char* mismatch;  // its line starts so; empty: none
  };
  const Case cases[] = {
      {"the bat elsewhere at frame 120",
       Changed(lines, "120 checkpoint",
               [](const std::string& line) {
                 return std::vector<std::string>{
                     std::string(line).replace(line.find("\"bat\":"), 6, "\"bat\":1")};
               }),
       120, 1, "frame 120 differs from the recording: recorded {\"frame\":120,"},
      {"another wall at frame 60",
       Changed(lines, "60 checkpoint",
               [](const std::string& line) {
                 return std::vector<std::string>{line.substr(0, line.size() - 16) +
                                                 "0123456789abcdef"};
               }),
       60, 0, "frame 60 differs from the recording: recorded {\"frame\":60,"},
      {"Right let go a frame later", Changed(lines, "20.1 up 39", to("21.1 up 39")), 60, 0,
       "frame 60 differs"},
      {"Escape taken a frame earlier", Changed(lines, "150.4 down 27", to("149.4 down 27")), 149, 2,
       "the game ended in frame 149, before the recording's checkpoint of frame 150"},
      {"no Escape: the recording ends all the same", Changed(lines, "150.4 down 27", to("# gone")),
       150, 2, "frame 150 differs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteLines(path + ".changed", c.lines);
    const Watched watched = WatchBack(path + ".changed");
    EXPECT_EQ(watched.frames, c.frames);
    EXPECT_EQ(watched.passed, c.passed);
    EXPECT_EQ(watched.status, *c.mismatch ? kCheckpointMismatch : 0) << watched.mismatch;
    EXPECT_EQ(watched.mismatch.rfind(c.mismatch, 0), 0u) << watched.mismatch;
    EXPECT_EQ(watched.mismatch.find('\n'), std::string::npos);
  }
}

// Cut at a line end, as a game killed between two writes would leave it (the writer's writes end
// on a checkpoint), the recording plays to its last checkpoint; cut after keys that no checkpoint
// follows, it proves nothing past its last checkpoint and is refused.
TEST_F(RecordedGame, ACutOffRecordingPlaysToItsLastCheckpoint) {
  struct Case {
    size_t kept;
    int status;
    int32_t frames;
    size_t passed;
    const char* line;
  };
  // Cut after the 60 checkpoint, after "95.1 up 37", after the 120 checkpoint, and after the
  // header.
  for (const Case& c :
       {Case{7, 0, 60, 1, ""},
        Case{12, kCheckpointMismatch, 0, 0,
             "no checkpoint between frames 60 and 95, the recording's last event"},
        Case{15, 0, 120, 2, ""},
        Case{1, kCheckpointMismatch, 0, 0, "the recording holds no checkpoint: nothing to play"}}) {
    WriteLines(path + ".cut",
               std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(c.kept)));
    const Watched watched = WatchBack(path + ".cut");
    EXPECT_EQ(watched.status, c.status) << c.kept << ": " << watched.mismatch;
    EXPECT_EQ(watched.frames, c.frames) << c.kept;
    EXPECT_EQ(watched.passed, c.passed) << c.kept;
    EXPECT_NE(watched.mismatch.find(c.line), std::string::npos) << watched.mismatch;
  }
}

TEST_F(RecordedGame, GameEndingBeforeARecordedCheckpointIsNamed) {
  std::vector<std::string> early = lines;
  // Escape long before the recording's end, in its turn after "20.1 up 39".
  early.insert(early.begin() + 6, "40.4 down 27");
  WriteLines(path, early);
  const Watched watched = WatchBack(path);
  EXPECT_EQ(watched.status, kCheckpointMismatch);
  EXPECT_EQ(watched.frames, 40);
  EXPECT_EQ(
      watched.mismatch.rfind(
          "the game ended in frame 40, before the recording's checkpoint of frame 60: recorded "
          "{\"frame\":60,",
          0),
      0u)
      << watched.mismatch;
}

TEST_F(RecordedGame, ThePlayersEscapeEndsTheWatching) {
  int32_t pumps = 0;
  // The player's keys while watching: Left held from the start (ignored), Escape in frame 30.
  const auto player = [&pumps](Keyboard& keyboard) {
    pumps += 1;
    if (pumps == 2) keyboard.KeyDown(kKeyLeft);
    if (pumps == 1 + 29 * 4 + 2) keyboard.KeyDown(kKeyEscape);
  };
  const Watched watched = WatchBack(path, player);
  EXPECT_EQ(watched.status, 0) << watched.mismatch;
  EXPECT_EQ(watched.frames, 30);
  EXPECT_EQ(watched.passed, 0u);
  EXPECT_EQ(watched.verdict, "") << "no verdict to wait over: the player has stopped it";
  // Moved by the recording alone: Right held for frames 2 to 19.
  EXPECT_NE(watched.state.find("\"bat\":471,"), std::string::npos) << watched.state;
}

// A recording names the rules its game played by; one without the field was made under the first
// rules. A game of other rules refuses it by that line before anything plays.
TEST_F(RecordedGame, IsRefusedByAGameOfOtherRules) {
  std::vector<std::string> unnumbered = lines;
  unnumbered[0] =
      "recording 1 orvanta 9.8.7 linux";  // as every recording before the rules had a number
  WriteLines(path + ".old", unnumbered);
  struct Case {
    std::string file;
    int32_t rules;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {path, kRules, 0, Quoted(path) + ": played, its 3 checkpoints passed"},
      {path, kRules + 1, kCheckpointMismatch,
       Quoted(path) + ": recorded under rules " + std::to_string(kRules) +
           "; this game plays rules " + std::to_string(kRules + 1)},
      {path + ".old", kFirstRules, 0, Quoted(path + ".old") + ": played, its 3 checkpoints passed"},
      {path + ".old", kFirstRules + 1, kCheckpointMismatch,
       Quoted(path + ".old") + ": recorded under rules 1; this game plays rules 2"},
  };
  for (const Case& c : cases) {
    const Watched watched = WatchBack(c.file, {}, c.rules);
    EXPECT_EQ(watched.status, c.status) << c.file << " " << c.rules;
    EXPECT_EQ(watched.said, c.said);
    EXPECT_EQ(watched.frames, c.status == 0 ? 150 : 0);
  }
}

// Once a recording has ended, its verdict stays in the caption over the last frame, which is
// neither drawn again nor swapped; the window answers the system a frame's time apart until the
// player's Escape, and the status is the verdict's.
TEST_F(RecordedGame, TheVerdictStaysInTheCaptionUntilThePlayersEscape) {
  const std::string torn = path + ".torn";
  WriteLines(torn,
             std::vector<std::string>(lines.begin(), lines.begin() + 15));  // to the 120 checkpoint
  std::ofstream(torn, std::ios::app) << "150.4 do";
  const std::string script = path + ".keys";
  WriteLines(script, {"2.1 down 39", "30.1 down 27"});
  const std::string altered = path + ".altered";
  WriteLines(altered, Changed(lines, "120 checkpoint", [](const std::string& line) {
               return std::vector<std::string>{
                   std::string(line).replace(line.find("\"bat\":"), 6, "\"bat\":1")};
             }));
  struct Case {
    std::string file;
    int status;
    const char* verdict;
  };
  const Case cases[] = {
      {path, 0, "played, its 3 checkpoints passed"},
      {altered, kCheckpointMismatch, "frame 120 does not match the recording"},
      {torn, kCutOff, "cut off, played to its last checkpoint at frame 120"},
      {script, 0, "played to its end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Watch watch = WatchFile(c.file, kRules);
    ASSERT_FALSE(watch.refused()) << watch.verdict().Told();
    constexpr int32_t kEscapeAtPump = 4;
    int32_t verdictPumps = 0;
    int32_t swapsAtVerdict = -1;
    uint32_t clockAtVerdict = 0;
    std::string caption;
    const auto player = [&](Keyboard& keyboard) {
      if (virtual_platform::Caption().find(": ") == std::string::npos) return;  // still watching
      if (++verdictPumps == 1) {
        caption = virtual_platform::Caption();
        swapsAtVerdict = virtual_platform::SwapCount();
        clockAtVerdict = virtual_platform::Clock();
      }
      if (verdictPumps == kEscapeAtPump) keyboard.KeyDown(kKeyEscape);
    };
    HeadlessGame game({}, CanvasKind::kDark, {}, player);
    game.window.SetCaption(WatchingCaption(c.file));
    game.window.PlayKeys(ScriptedKeys(watch.TakeEvents()));
    WatchRecording(game.game, game.window, *game.canvas, watch);
    ASSERT_TRUE(watch.ended());
    ShowVerdict(game.window, watch.verdict());
    EXPECT_EQ(watch.verdict().status, c.status) << watch.verdict().line;
    EXPECT_EQ(caption, WatchingCaption(c.file) + ": " + c.verdict);
    EXPECT_EQ(verdictPumps, kEscapeAtPump) << "the wait ends at the player's Escape, and only then";
    EXPECT_EQ(virtual_platform::SwapCount(), swapsAtVerdict) << "a frame shown over the verdict";
    EXPECT_EQ(virtual_platform::Clock() - clockAtVerdict,
              uint32_t{(kEscapeAtPump - 1) * (1000 / 60)})
        << "the wait spins or oversleeps";
  }
}

TEST(Recording, IsOnDiskAtEveryCheckpoint) {
  TempDir dir;
  const std::string path = dir.File("game.txt");
  HeadlessGame game({At(5, 1, EventKind::kDown, kKeyRight)});
  RecordingWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(path, {"orvanta", "1.0.0", "linux"}, error)) << error;
  EXPECT_EQ(LinesOf(path).size(), 1u);  // the header at once
  game.window.RecordKeys([&writer](const KeyEvent& event) { writer.Event(event); });
  struct Expect {
    int32_t frame;
    size_t lines;
  };
  // Once a second of play, and always ending on the checkpoint.
  for (const Expect& e :
       {Expect{59, 1}, Expect{60, 3}, Expect{119, 3}, Expect{120, 4}, Expect{121, 4}}) {
    while (game.frame() < e.frame) {
      game.Step();
      writer.AfterFrame(game.game, game.frame(), FrameEnd::kGoOn);
    }
    EXPECT_EQ(LinesOf(path).size(), e.lines) << "after frame " << e.frame;
  }
  writer.Finish(game.game, game.frame(), FrameEnd::kGoOn);
  const std::vector<std::string> lines = LinesOf(path);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4].rfind("121 checkpoint {\"frame\":121,", 0), 0u) << lines[4];
  EXPECT_TRUE(writer.TakeFailure().empty());
}

// A recording goes to a new file only: nothing the player has is overwritten, and a FIFO or a
// device (whose open could wait for ever) is refused at once, as a missing folder is.
TEST(Recording, IsMadeOnlyAsANewFile) {
  TempDir dir;
  WriteLines(dir.File("kept.txt"), {"75 lines of a game"});
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string error;
  };
  const std::string there = ": something is there already (a recording goes to a new file)";
  const Case cases[] = {
      {dir.File("kept.txt"), "cannot create the recording " + Quoted(dir.File("kept.txt")) + there},
      {dir.File("fifo"), "cannot create the recording " + Quoted(dir.File("fifo")) + there},
      {"/dev/null", "cannot create the recording '/dev/null'" + there},
      {dir.File(""), "cannot create the recording " + Quoted(dir.File("")) + ": Is a directory"},
      {dir.File("no/such/folder.txt"), "cannot create the recording " +
                                           Quoted(dir.File("no/such/folder.txt")) +
                                           ": No such file or directory"},
  };
  for (const Case& c : cases) {
    RecordingWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Create(c.path, {"orvanta", "1.0.0", "linux"}, error)) << c.path;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(LinesOf(dir.File("kept.txt")), std::vector<std::string>{"75 lines of a game"});
}

// A file whose very first write fails (a full disk; here a file-size limit of 0 bytes) is removed
// again: left empty, it would be no recording, and the next try would be refused for it.
TEST(Recording, AFirstWriteThatFailsLeavesNoFile) {
  TempDir dir;
  const std::string path = dir.File("game.txt");
  struct rlimit was {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
  struct rlimit none = was;
  none.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  RecordingWriter writer;
  std::string error;
  const bool made = writer.Create(path, {"orvanta", "1.0.0", "linux"}, error);
  setrlimit(RLIMIT_FSIZE, &was);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(made);
  EXPECT_EQ(error, "cannot write the recording " + Quoted(path) + ": File too large");
  EXPECT_FALSE(std::filesystem::exists(path));
  RecordingWriter again;
  EXPECT_TRUE(again.Create(path, {"orvanta", "1.0.0", "linux"}, error)) << error;
}

// A sink that takes `room` bytes and no more, as a disk that fills up: a write past it is cut
// short there, with the system's reason.
class FillingSink : public MemorySink {
 public:
  FillingSink(std::string& bytes, size_t room) : MemorySink(bytes), room_(room) {}
  size_t Write(std::string_view bytes, int& error) override {
    const size_t took = std::min(bytes.size(), room_ - std::min(room_, bytes_.size()));
    MemorySink::Write(bytes.substr(0, took), error);
    if (took < bytes.size()) error = ENOSPC;
    return took;
  }

 private:
  size_t room_;
};

// AGame recorded into `bytes` through a disk with `room` bytes; the failure line said.
std::string RecordInto(std::string& bytes, size_t room, std::vector<std::string>& said,
                       bool& started) {
  HeadlessGame game(AGame());
  RecordingWriter writer;
  std::string error;
  started = writer.Start(std::make_unique<FillingSink>(bytes, room), "game.txt",
                         {"orvanta", "9.8.7", "linux"}, error);
  if (!started) return error;
  game.window.RecordKeys([&writer](const KeyEvent& event) { writer.Event(event); });
  FrameEnd end = FrameEnd::kGoOn;
  while (end == FrameEnd::kGoOn) {
    end = game.Step();
    writer.AfterFrame(game.game, game.frame(), end);
    if (std::string failure = writer.TakeFailure(); !failure.empty()) said.push_back(failure);
  }
  return "";
}

// The disk fills up inside an event or a checkpoint: the file is cut back to its last checkpoint,
// so it ends on a whole line and plays back, checked, to there; the failure is said once.
TEST(Recording, AFullDiskLeavesAFileThatPlaysToItsLastCheckpoint) {
  std::string full;
  std::vector<std::string> said;
  bool started = false;
  RecordInto(full, SIZE_MAX, said, started);
  ASSERT_TRUE(said.empty());
  struct Case {
    const char* line;
    size_t into;
  };  // the disk full that far into that line
  const Case cases[] = {{"recording 1", 0},     {"recording 1", 9},     {"3.3 down 13", 5},
                        {"20.1 up 39", 1},      {"60 checkpoint", 0},   {"60 checkpoint", 40},
                        {"60 checkpoint", 150}, {"75.2 deactivate", 4}, {"120 checkpoint", 14},
                        {"150.4 down 27", 12},  {"150 checkpoint", 100}};
  for (const Case& c : cases) {
    const size_t room = full.find(std::string("\n") + c.line) + 1 + c.into;
    SCOPED_TRACE(std::string(c.line) + " +" + std::to_string(c.into) + ": " + std::to_string(room) +
                 " bytes");
    ASSERT_LT(room, full.size());
    std::string bytes;
    std::vector<std::string> lines;
    const std::string error = RecordInto(bytes, room, lines, started);
    // The longest start of the whole recording that ends on its header's or a checkpoint's line and
    // fits: what the writer had written whole before the disk filled up.
    const size_t header = full.find('\n') + 1;
    size_t kept = header <= room ? header : 0;
    for (size_t at = full.find(" checkpoint ");
         at != std::string::npos && full.find('\n', at) + 1 <= room;
         at = full.find(" checkpoint ", at + 1))
      kept = full.find('\n', at) + 1;
    if (kept == 0) {
      // Not even the header fitted: the recording is refused before the game.
      EXPECT_FALSE(started);
      EXPECT_EQ(error, "cannot write the recording 'game.txt': No space left on device");
      EXPECT_EQ(bytes, "");
      continue;
    }
    EXPECT_EQ(bytes, full.substr(0, kept));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("cannot write the recording 'game.txt': No space left on device (it "
                             "holds the game up to frame ",
                             0),
              0u)
        << lines[0];
    ScriptLoader loader;
    const bool read = loader.Add(bytes) && loader.Finish();
    if (kept == header) {
      // The header alone proves nothing: refused, never "played".
      EXPECT_EQ(loader.error(), "the recording holds no checkpoint: nothing to play");
      EXPECT_EQ(lines[0],
                "cannot write the recording 'game.txt': No space left on device (it holds the game "
                "up to frame 0)");
      continue;
    }
    ASSERT_TRUE(read) << loader.error();
    EXPECT_TRUE(loader.script().cutOff.empty());
    const std::vector<Checkpoint>& checkpoints = loader.script().recording.checkpoints;
    const int32_t last = checkpoints.empty() ? 0 : checkpoints.back().frame;
    EXPECT_EQ(loader.script().end, last);
    EXPECT_NE(lines[0].find("frame " + std::to_string(last) + ")"), std::string::npos) << lines[0];
  }
}

// A game left by an exception (a display that refuses a swap, say) unwinds through the writer,
// which writes the keys of its last whole frame and that frame's checkpoint: the file plays back,
// checked, to the frame before the one that failed.
TEST(Recording, LeavingByAnExceptionWritesTheLastWholeFrame) {
  TempDir dir;
  const std::string path = dir.File("game.txt");
  for (const int32_t failing : {2, 61, 76, 121}) {
    std::filesystem::remove(path);
    HeadlessGame game(AGame());
    try {
      RecordingWriter writer;
      std::string error;
      ASSERT_TRUE(writer.Create(path, {"orvanta", "9.8.7", "linux"}, error)) << error;
      writer.HoldEveryFrame();
      game.window.RecordKeys([&writer](const KeyEvent& event) { writer.Event(event); });
      for (;;) {
        // Keys of the failing frame are taken, then it fails before its end.
        if (game.frame() + 1 == failing) writer.Event(At(failing, 2, EventKind::kDown, kKeyLeft));
        if (game.frame() + 1 == failing) throw std::runtime_error("the swap was refused");
        const FrameEnd end = game.Step();
        writer.AfterFrame(game.game, game.frame(), end);
      }
    } catch (const std::runtime_error&) {
    }
    SCOPED_TRACE(failing);
    const Watched watched = WatchBack(path);
    EXPECT_EQ(watched.status, 0) << watched.mismatch;
    EXPECT_EQ(watched.frames, failing - 1);
    EXPECT_EQ(LinesOf(path).back().rfind(std::to_string(failing - 1) + " checkpoint ", 0), 0u)
        << LinesOf(path).back();
  }
}

// A recording whose file is removed (its folder deleted) while the game goes on says so once, at
// the next write, instead of writing on into nothing.
TEST(Recording, AFileRemovedIsSaidAtTheNextWrite) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("folder"));
  const std::string path = dir.File("folder/game.txt");
  HeadlessGame game({});
  RecordingWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Create(path, {"orvanta", "1.0.0", "linux"}, error)) << error;
  std::filesystem::remove_all(dir.File("folder"));
  std::vector<std::string> said;
  while (game.frame() < 130) {
    const FrameEnd end = game.Step();
    writer.AfterFrame(game.game, game.frame(), end);
    if (std::string failure = writer.TakeFailure(); !failure.empty())
      said.push_back(failure + " at " + std::to_string(game.frame()));
  }
  EXPECT_EQ(said,
            std::vector<std::string>{"the recording " + Quoted(path) +
                                     " is no longer on the disk (removed, or its folder) at 60"});
  EXPECT_FALSE(writer.Writing());
}

// What cannot be read at all is refused at once, naming the file: a missing one, a folder, and a
// FIFO or a device, whose reading would wait for a writer that never comes.
TEST(Recording, ReadingNamesTheFileAndTheBadLine) {
  TempDir dir;
  WriteLines(dir.File("bad.txt"), {"recording 1 orvanta 1.0.0 linux", "1 down 13", "2 jump 13"});
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  struct Case {
    std::string path;
    std::string said;
  };
  const Case cases[] = {
      {dir.File("bad.txt"),
       Quoted(dir.File("bad.txt")) +
           ": line 3: unknown event 'jump' (down, up, repeat, activate, deactivate)"},
      {dir.File("none.txt"),
       "cannot read the recording " + Quoted(dir.File("none.txt")) + ": No such file or directory"},
      {dir.File(""), "cannot read the recording " + Quoted(dir.File("")) + ": Is a directory"},
      {dir.File("fifo"), "cannot read the recording " + Quoted(dir.File("fifo")) +
                             ": a FIFO or a device, not a file to read"},
      {"/dev/zero",
       "cannot read the recording '/dev/zero': a FIFO or a device, not a file to read"},
  };
  for (const Case& c : cases) {
    const Watch watch = WatchFile(c.path, kRules);
    EXPECT_TRUE(watch.refused()) << c.path;
    EXPECT_EQ(watch.verdict().Told(), c.said);
    EXPECT_EQ(watch.verdict().status, kBadScript);
  }
}

// A line past the longest a script holds is refused by its number as soon as it is that long: the
// reader goes no further into the file, so a line of any length costs no more memory than 4 kB.
TEST(Recording, ALineTooLongIsRefusedWithoutReadingItAll) {
  TempDir dir;
  const std::string path = dir.File("long.txt");
  constexpr long kLineBytes = 32L << 20;
  {
    std::ofstream file(path, std::ios::binary);
    file << "recording 1 orvanta 1.0.0 linux\n1 down 13\n";
    const std::string block(1 << 20, 'x');
    for (long written = 0; written < kLineBytes; written += static_cast<long>(block.size()))
      file << block;
    file << "\n2 up 13\n";
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  ScriptLoader loader;
  EXPECT_EQ(LoadFile(file, loader), 0);
  EXPECT_EQ(loader.error(), "line 3: longer than 4096 bytes");
  EXPECT_LT(std::ftell(file), 1L << 20) << "read on into the line";
  std::fclose(file);
  const Watch watch = WatchFile(path, kRules);
  EXPECT_TRUE(watch.refused());
  EXPECT_EQ(watch.verdict().Told(), Quoted(path) + ": line 3: longer than 4096 bytes");
}

// The caption names the file watched, without its folders, whichever slash a system uses.
TEST(Recording, TheWatchingCaptionNamesTheFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"game.orvanta-game", "Orvanta \u2014 watching game.orvanta-game"},
      {"/home/p/games/a b.orvanta-game", "Orvanta \u2014 watching a b.orvanta-game"},
      {"C:\\Users\\p\\Downloads\\g.orvanta-game", "Orvanta \u2014 watching g.orvanta-game"},
      {"../x/y\\z.txt", "Orvanta \u2014 watching z.txt"},
  };
  for (const auto& [path, caption] : cases) EXPECT_EQ(WatchingCaption(path), caption) << path;
}

// One recording changed in each way a file meets on its way to a player (a byte-order mark, CRLF,
// a NUL, a byte that is not UTF-8, cuts, checkpoints taken out, events swapped, its header deleted,
// a line after its end, a NaN), and files that are no recording at all, read and watched as the
// game does: the verdict in recording_verdicts/verdicts.txt, which the page's and the replay tool's
// tests hold them to as well.
struct Verdict {
  std::string name;
  int status = 0;
  int32_t frames = 0;
  std::string line;
};

std::string VerdictFile(const Verdict& v) {
  return std::string(ORVANTA_RECORDING_VERDICTS) + "/" + v.name + ".rec";
}

std::vector<Verdict> Verdicts() {
  std::ifstream in(std::string(ORVANTA_RECORDING_VERDICTS) + "/verdicts.txt");
  std::vector<Verdict> verdicts;
  for (std::string text; std::getline(in, text);) {
    if (text.empty() || text[0] == '#') continue;
    std::istringstream words(text);
    Verdict v;
    words >> v.name >> v.status >> v.frames >> std::ws;
    std::getline(words, v.line);
    v.line.replace(v.line.find("NAME"), 4, Quoted(VerdictFile(v)));
    verdicts.push_back(v);
  }
  return verdicts;
}

// The line said is the table's, or the table's with the reader's detail after it in brackets.
bool SaysTheLine(const std::string& said, const std::string& line) {
  return said == line || said.rfind(line + " (", 0) == 0;
}

TEST(RecordingVerdicts, TheGameReadsAndWatchesEachAsTheTableSays) {
  const std::vector<Verdict> verdicts = Verdicts();
  ASSERT_GE(verdicts.size(), 20u);
  for (const Verdict& v : verdicts) {
    SCOPED_TRACE(v.name);
    const Watched watched = WatchBack(VerdictFile(v));
    EXPECT_EQ(watched.status, v.status) << watched.said;
    EXPECT_EQ(watched.frames, v.frames);
    EXPECT_PRED2(SaysTheLine, watched.said, v.line);
    // Only a watch that played to its end and passed says "played" or "passed".
    const bool passedWords = watched.said.find("passed") != std::string::npos ||
                             watched.said.find("played to its end") != std::string::npos;
    EXPECT_EQ(passedWords, v.status == 0) << watched.said;
  }
}

// The loader takes bytes in any pieces (a file in chunks, a pipe a byte at a time): the verdict and
// what it keeps do not depend on where the pieces break, a byte-order mark or a line end split.
TEST(RecordingVerdicts, AreTheSameWhateverPiecesTheBytesComeIn) {
  for (const Verdict& v : Verdicts()) {
    SCOPED_TRACE(v.name);
    std::ifstream file(VerdictFile(v), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    ScriptLoader whole;
    if (whole.Add(bytes)) whole.Finish();
    for (const size_t piece : {1, 2, 3, 7}) {
      ScriptLoader pieces;
      bool going = true;
      for (size_t at = 0; going && at < bytes.size(); at += piece)
        going = pieces.Add(std::string_view(bytes).substr(at, piece));
      if (going) pieces.Finish();
      EXPECT_EQ(pieces.status(), whole.status()) << piece;
      EXPECT_EQ(pieces.error(), whole.error()) << piece;
      EXPECT_EQ(pieces.notAScript(), whole.notAScript()) << piece;
      EXPECT_EQ(pieces.script().cutOff, whole.script().cutOff) << piece;
      EXPECT_EQ(pieces.script().end, whole.script().end) << piece;
      EXPECT_EQ(pieces.script().events.size(), whole.script().events.size()) << piece;
      EXPECT_EQ(pieces.script().recording.checkpoints.size(),
                whole.script().recording.checkpoints.size())
          << piece;
    }
    const Watch watch(whole, VerdictFile(v), kRules);
    EXPECT_EQ(watch.refused(), v.frames == 0);
    if (watch.refused()) EXPECT_PRED2(SaysTheLine, watch.verdict().Told(), v.line);
  }
}

// The reader of a checkpoint's state agrees with the writer on every line a long game writes.
TEST(Recording, EveryStateLineTheGameWritesReadsBack) {
  std::vector<KeyEvent> events;
  for (int32_t launch = 1; launch < 2000; launch += 97) {
    events.push_back(At(launch, 3, EventKind::kDown, kKeyEnter));
    events.push_back(At(launch + 1, 1, EventKind::kUp, kKeyEnter));
    events.push_back(At(launch + 20, 1, EventKind::kDown, launch % 2 ? kKeyLeft : kKeyRight));
    events.push_back(
        At(launch + 20 + launch % 40, 1, EventKind::kUp, launch % 2 ? kKeyLeft : kKeyRight));
  }
  HeadlessGame game(events);
  FrameEnd end = FrameEnd::kGoOn;
  int32_t lines = 0;
  while (end == FrameEnd::kGoOn) {
    end = game.Step();
    for (const FrameEnd shown : {end, FrameEnd::kEscape}) {
      std::string line;
      AppendStateLine(line, game.game, game.frame(), shown, WallInLine::kLeftOut);
      line.pop_back();
      int32_t frame = 0;
      std::string why;
      ASSERT_TRUE(ReadStateLine(line, frame, why)) << line << ": " << why;
      ASSERT_EQ(frame, game.frame());
      lines += 1;
    }
  }
  EXPECT_GT(lines, 1000);
  EXPECT_EQ(end, FrameEnd::kLastBallLost);
}

}  // namespace
