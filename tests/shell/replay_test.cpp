/*
 * Covers the path of a recorded round from start to finish. SessionRecorder turns timed key and
 * click events into a text script. readReplay and loadReplay parse that script into ReplayScript
 * entries, and must refuse what the headless runner refuses with the same message. RecordingFolder
 * keeps only the newest scripts on disk. Shell plays a script in the window and must reach the
 * same game state as the runner. The runner is run as a child process at VANTORRA_SIM_PATH, and
 * its exit status and output are compared with the in-process results.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "game/readable.h"
#include "shell/host/shell.h"
#include "shell/session/recording_folder.h"
#include "shell/session/replay_script.h"
#include "shell/session/session_recorder.h"

namespace vantorra::shell::testing {
namespace {

using Kind = ReplayEvent::Kind;
// One whole frame in the stage clock's units; event times below are whole multiples of it.
constexpr stage::VirtualTime kFrame = stage::kUnitsPerFrame;

// Parses text and reports a parse error as a test failure, returning an empty script so the caller
// can carry on.
ReplayScript read(std::string_view text) {
  auto result = readReplay(text);
  if (const auto* error = std::get_if<std::string>(&result)) ADD_FAILURE() << *error;
  return std::get_if<ReplayScript>(&result) ? std::get<ReplayScript>(result) : ReplayScript{};
}

TEST(SessionRecorder, WritesInputBetweenWholeFramesAndReadsBackTheSame) {
  SessionRecorder recorder;
  recorder.roundStarted(0);
  recorder.keyDown(0, 39);
  recorder.keyUp(3 * kFrame, 39);
  recorder.keyDown(3 * kFrame, 45);
  recorder.click(10 * kFrame, "Player1CPUButton");
  recorder.roundStarted(10 * kFrame);
  recorder.keyDown(12 * kFrame, 65);  // after the end: left out
  // Events are written as waits between whole frames. Key-up 39 at frame 3 gives "frames 3";
  // key-down 45 in the same frame follows with no wait; the click at frame 10 gives "frames 7".
  // Nothing after frame 11 is written.
  const std::string script = recorder.script(11 * kFrame);
  EXPECT_NE(script.find("keydown 39\nframes 3\nkeyup 39\nkeydown 45\nframes 7\nclick Player1CPUButton\n"),
            std::string::npos)
      << script;
  EXPECT_EQ(script.find("65"), std::string::npos) << script;
  // The second roundStarted, at frame 10, raises the count to 2 even though the script ends one
  // frame later.
  EXPECT_EQ(recorder.rounds(), 2);

  const ReplayScript replay = read(script);
  // Four entries: key-down 39, key-up 39, key-down 45 and the click. The frame count comes back as
  // an absolute frame, not as the wait written before it.
  ASSERT_EQ(replay.entries.size(), 4u);
  EXPECT_EQ(replay.entries[1].kind, Kind::KeyUp);
  EXPECT_EQ(replay.entries[1].frame, 3);
  EXPECT_EQ(replay.entries[3].kind, Kind::Click);
  EXPECT_EQ(replay.entries[3].button, "Player1CPUButton");
  EXPECT_EQ(replay.entries[3].frame, 10);
  EXPECT_EQ(replay.endFrame, 11);
}

TEST(ReplayScript, TheRoundShownStartsAfterTheLastClickOnFight) {
  const ReplayScript replay = read(
      "frames 5\n"
      "click HumanHuman  # a comment\n"
      "key 39\n"
      "frames 2\n"
      "click HumanHuman\n"
      "keydown 65\n");
  ASSERT_EQ(replay.entries.size(), 5u);  // key gives a down and an up
  EXPECT_EQ(replay.entries[1].kind, Kind::KeyDown);
  EXPECT_EQ(replay.entries[2].kind, Kind::KeyUp);
  // roundStart is the index of the first entry after the last click. The clicks are entries 0 and
  // 3, so it is 4. endFrame is 5 + 2 = 7.
  EXPECT_EQ(replay.roundStart, 4u);
  EXPECT_EQ(replay.endFrame, 7);
  // With no click at all the shown round begins at entry 0.
  EXPECT_EQ(read("keydown 39\nframes 9\n").roundStart, 0u);  // the round started at launch
}

TEST(ReplayScript, LinesTheWindowCannotShowAreRefusedWithTheirNumber) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"frames 2\nwait 100\n",
       "line 2: the window replays frames, keydown, keyup, key, click and acknowledge, not wait"},
      {"\n\nset Player1healthInt 5\n",
       "line 3: the window replays frames, keydown, keyup, key, click and acknowledge, not set"},
      {"frames\n", "line 1: frames takes 1 argument(s)"},
      {"key 39 40\n", "line 1: key takes 1 argument(s)"},
      {"keydown 65536\n", "line 1: not a whole number from 0 to 65535: 65536"},
      {"frames -1\n", "line 1: not a whole number from 0 to 60000000: -1"},
      // What the runner refuses comes first, wherever it is.
      {"wait 5\nframes 1\njump\n", "line 3: unknown command: jump"},
  };
  // Each script must come back as the error string, not as a ReplayScript.
  for (const auto& [text, message] : cases) {
    const auto result = readReplay(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(result)) << text;
    EXPECT_EQ(std::get<std::string>(result), message);
  }
}

TEST(ReplayScript, AClickNamesTheButtonOnItsScreenAndAWindowsFileReadsTheSame) {
  // The screen prefix before the dot is dropped from the button name. Comment lines give no entry,
  // so the three entries are the click, the key-down and the key-up.
  const ReplayScript plain = read("frames 5\nclick Title.HumanHuman\nkey 39\n# a comment\nframes 2\n");
  ASSERT_EQ(plain.entries.size(), 3u);
  EXPECT_EQ(plain.entries[0].button, "HumanHuman");
  EXPECT_EQ(plain.roundStart, 1u);
  // The same script with the leading bytes and carriage returns a Windows editor leaves must parse
  // to the same entries, frames and round start.
  const ReplayScript windows = read(
      "\xEF\xBB\xBF"
      "frames 5\r\nclick Title.HumanHuman\r\nkey 39\r\n# a comment\r\nframes 2\r\n");
  ASSERT_EQ(windows.entries.size(), plain.entries.size());
  for (std::size_t i = 0; i < plain.entries.size(); ++i) {
    EXPECT_EQ(windows.entries[i].frame, plain.entries[i].frame);
    EXPECT_EQ(windows.entries[i].kind, plain.entries[i].kind);
    EXPECT_EQ(windows.entries[i].keyCode, plain.entries[i].keyCode);
    EXPECT_EQ(windows.entries[i].button, plain.entries[i].button);
  }
  EXPECT_EQ(windows.endFrame, 7);
  EXPECT_EQ(windows.roundStart, 1u);
}

// Whole file as text; an unreadable file gives an empty string.
std::string fileText(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the headless runner refuses, a replay refuses with the same one line,
// and what it plays, a replay reads: the same file through both doors.
TEST(LoadReplay, RefusesWhatTheRunnerRefusesWithItsOwnLine) {
  // Every path is given both to the runner and to loadReplay. Besides the scripts, the paths
  // include a folder, a named pipe, /dev/null and a file that does not exist, so non-file inputs
  // are covered too.
  QTemporaryDir dir;
  const auto path = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)).toStdString(); };
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
  ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
  const std::vector<std::pair<const char*, std::string>> files{
      {"windows.sim", "\xEF\xBB\xBF# saved by a Windows editor\r\nframes 3\r\nkey 39\r\nframes 2\r\n"},
      {"recording.sim", "frames 3\nkeydown 39\nframes 2\nkeyup 39\nclick FightScreen.Player2CPUButton\n"},
      {"jump.sim", "frames 3\nkeydown 39\njump 5\nframes 2\n"},
      {"no_button.sim", "frames 3\nclick NoSuchButton\n"},
      {"not_a_button.sim", "click Player1\n"},
      {"wrong_screen.sim", "click Title.Player1CPUButton\n"},
      {"key.sim", "frames 2\nkeydown 65536\n"},
      {"count.sim", "key 39 40\n"},
      {"mark_later.sim",
       "frames 1\n\xEF\xBB\xBF"
       "frames 1\n"},
  };
  for (const auto& [name, text] : files) std::ofstream(path(name), std::ios::binary) << text;
  std::vector<std::string> paths{path("folder"), path("pipe"), "/dev/null", path("none.sim")};
  for (const auto& file : files) paths.push_back(path(file.first));
  int refused = 0;
  for (const std::string& script : paths) {
    SCOPED_TRACE(script);
    const std::string err = path("sim.err");
    // Paths are single-quoted for the shell. Standard output is thrown away, and standard error
    // goes to sim.err to be compared.
    const int status =
        std::system((std::string(VANTORRA_SIM_PATH) + " '" + script + "' >/dev/null 2>'" + err + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const auto replay = loadReplay(script);
    // Exit status 2 is the runner refusing its input. Its one error line plus a newline must equal
    // loadReplay's message.
    if (WEXITSTATUS(status) == 2) {
      ++refused;
      ASSERT_TRUE(std::holds_alternative<std::string>(replay));
      EXPECT_EQ(std::get<std::string>(replay) + '\n', fileText(err));
    } else {
      EXPECT_TRUE(std::holds_alternative<ReplayScript>(replay)) << std::get<std::string>(replay);
    }
  }
  // 4 special paths + 9 scripts = 13; only windows.sim and recording.sim play, so 11 are refused.
  EXPECT_EQ(refused, static_cast<int>(paths.size()) - 2);  // all but the two recordings
}

TEST(LoadReplay, AMalformedScriptIsRefusedWithTheRunnersMessage) {
  QTemporaryDir dir;
  const std::string path = dir.filePath(QStringLiteral("bad.sim")).toStdString();
  std::ofstream(path) << "frames 3\nkeydown 39\njump 5\nframes 2\n";
  const auto result = loadReplay(path);
  ASSERT_TRUE(std::holds_alternative<std::string>(result));
  EXPECT_EQ(std::get<std::string>(result), "line 3: unknown command: jump");

  const auto missing = loadReplay(dir.filePath(QStringLiteral("none.sim")).toStdString());
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_TRUE(std::get<std::string>(missing).starts_with("line 0: cannot read ")) << std::get<std::string>(missing);
}

TEST(RecordingFolder, KeepsOnlyTheNewestRecordings) {
  QTemporaryDir dir;
  // The folder keeps at most 3 files.
  const RecordingFolder folder(dir.filePath(QStringLiteral("replays")), 3);
  QStringList saved;
  for (int i = 0; i < 5; ++i) {
    QString error;
    saved << folder.save("frames " + std::to_string(i) + "\n", error);
    ASSERT_FALSE(saved.back().isEmpty()) << error.toStdString();
  }
  QStringList left = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
  ASSERT_EQ(left.size(), 3);
  // After five saves only the last three remain. Each is read back through the path its save
  // returned.
  for (int i = 2; i < 5; ++i) {
    QFile file(saved[i]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << saved[i].toStdString();
    EXPECT_EQ(file.readAll().toStdString(), "frames " + std::to_string(i) + "\n");
  }
}

// Two recordings within one millisecond: the numbered one is the newer.
TEST(RecordingFolder, ASecondRecordingWithinAMillisecondIsTheNewer) {
  QTemporaryDir dir;
  // A limit of 2, so with two files already there, saving one more must remove exactly one.
  const RecordingFolder folder(dir.filePath(QStringLiteral("replays")), 2);
  ASSERT_TRUE(QDir().mkpath(folder.path()));
  // Two names that differ only by a -2 suffix stand for two saves in the same millisecond. The
  // suffixed one counts as newer and is kept; the one without a suffix is removed.
  for (const char* name : {"round-20260101-000000-000.sim", "round-20260101-000000-000-2.sim"}) {
    QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  QString error;
  const QString saved = folder.save("frames 1\n", error);
  ASSERT_FALSE(saved.isEmpty()) << error.toStdString();
  const QStringList left = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
  EXPECT_EQ(left, QStringList({QStringLiteral("round-20260101-000000-000-2.sim"), QFileInfo(saved).fileName()}));
}

TEST(RecordingFolder, AFolderThatCannotBeMadeIsReported) {
  QTemporaryDir dir;
  // A plain file named "file" stands where the folder's parent must be, so the folder cannot be
  // created.
  QFile blocker(dir.filePath(QStringLiteral("file")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  const RecordingFolder folder(dir.filePath(QStringLiteral("file/replays")));
  QString error;
  // Failure is signalled by an empty returned path, with the reason in error.
  EXPECT_TRUE(folder.save("frames 1\n", error).isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("cannot make the folder"))) << error.toStdString();
}

// Runs the event loop in slices of up to 10 ms until done holds or ms pass. It checks done once
// more at the end, so a success on the last slice still counts.
bool processUntil(const std::function<bool()>& done, int ms = 3000) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// A replay that ends mid-round stops there: the window stays open and the keyboard does nothing.
TEST(ReplayInTheWindow, EndsWhereTheRecordingEndsAndIgnoresTheKeyboard) {
  Shell shell;
  // 3 + 4 + 5 = 12 frames in all, with two presses of key 39.
  shell.replay(read("frames 3\nkey 39\nframes 4\nkey 39\nframes 5\n"));
  shell.start();
  stage::Stage& stage = shell.game().stage();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  // A key sent to the window during a replay must not reach the fight.
  QApplication::sendEvent(shell.fightWindow().keyReceiver(), &press);
  ASSERT_TRUE(processUntil([&] { return stage.clock().now() >= 12 * kFrame; }));
  // Runs events for another 200 ms so that any play past the recording's end would show in the
  // clock.
  processUntil([] { return false; }, 200);
  EXPECT_EQ(stage.clock().now(), 12 * kFrame);
  // Only the two recorded presses moved player 1; the right fighter stays where it was.
  EXPECT_EQ(shell.game().fight().left.fighter.left(), 3200);
  EXPECT_EQ(shell.game().fight().right.fighter.left(), 5000);
  EXPECT_TRUE(shell.fightWindow().isVisible());
}

// The rounds before the recorded one are played at once, without their boxes.
TEST(ReplayInTheWindow, PlaysEarlierRoundsAtOnce) {
  Shell shell;
  // Player 1 walks one step, then the round is won on time (99 ticks of 1.4 s)
  // and the next round starts from the title screen.
  shell.replay(read("key 39\nframes 8400\nclick HumanHuman\nframes 1\n"));
  shell.start();
  stage::Stage& stage = shell.game().stage();
  // Without running the event loop, start() has already played the 8400 frames before the final
  // round's click, so earlier rounds are not paced in real time.
  EXPECT_EQ(stage.clock().now(), 8400 * kFrame);
  EXPECT_TRUE(stage.fight().visible());
  EXPECT_FALSE(stage.title().visible());
  // The result reset the round: the fighter that walked is back, and the clock
  // was full again (it counts on while the title screen shows).
  EXPECT_EQ(shell.game().fight().left.fighter.left(), 3000);
  EXPECT_GT(shell.game().fight().state.TimeLimit, 90);
}

// The state as the runner's dump prints it, the message boxes left out (the window keeps none of its own).
std::string dumpWithoutBoxes(const std::string& text) {
  std::string kept;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("MessageBox.") && !line.starts_with("msgbox: ")) kept += line + '\n';
  }
  return kept;
}

// Writes the script plus a "dump" command to a temporary file, runs the runner on it and collects
// its standard output through a pipe. The result has the message-box lines removed. A failed write
// gives an empty string.
std::string runnerDump(const std::string& script) {
  QTemporaryDir dir;
  const QString path = dir.filePath("replay.sim");
  QFile file(path);
  const std::string text = script + "dump\n";
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()))
    return "";
  file.close();
  std::string out;
  if (FILE* pipe = popen((std::string(VANTORRA_SIM_PATH) + " " + path.toStdString()).c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return dumpWithoutBoxes(out);
}

// Builds the same name=value listing from the window's own game through Readable. A name with no
// value gets an empty value, and box lines are removed as for the runner.
std::string windowDump(Shell& shell) {
  const game::PlatformLog log;
  const game::Readable readable(shell.game(), log);
  std::string text;
  for (const std::string& name : readable.names()) text += name + '=' + readable.read(name).value_or("") + '\n';
  return dumpWithoutBoxes(text);
}

// A recorded online match: its result waited 84 frames for both players, and the
// window plays it to the game the runner plays it to, not to the one where the
// result went at once.
TEST(ReplayInTheWindow, AResultWaitsForTheRecordingsAcknowledgement) {
  const std::string recording =
      "acknowledge later\nkey 39\nframes 8400\nacknowledge\nclick HumanHuman\nframes 60\nkey 39\nframes 1\n";
  Shell shell;
  shell.replay(read(recording));
  shell.start();
  // replayOver turns true once every recorded frame has played.
  ASSERT_TRUE(processUntil([&] { return shell.deck().replayOver(); }));
  EXPECT_GT(shell.game().fight().left.fighter.left(), 3000);
  const std::string dump = windowDump(shell);
  EXPECT_EQ(dump, runnerDump(recording));
  // The same recording with both acknowledge lines removed, so the result goes at once. Its final
  // state must differ, which shows the wait for acknowledgement mattered.
  std::string atOnce = recording;
  atOnce.replace(0, std::string("acknowledge later\n").size(), "");
  atOnce.replace(atOnce.find("acknowledge\n"), std::string("acknowledge\n").size(), "");
  EXPECT_NE(dump, runnerDump(atOnce));
}

// At real speed the box shows while the result waits and goes when the recording acknowledges it.
TEST(ReplayInTheWindow, TheResultBoxGoesWhenTheRecordingAcknowledges) {
  Shell shell;
  shell.replay(read("acknowledge later\nframes 40\nacknowledge\nframes 20\n"));
  shell.start();
  // A knock-out, as the recorded game had at its start.
  shell.game().fight().state.Player2healthInt = 0;
  stage::Stage& stage = shell.game().stage();
  // The box opens when the judge sees the knock-out, within the first 10 frames.
  ASSERT_TRUE(processUntil([&] { return shell.windows().resultBox() != nullptr; }));
  const stage::VirtualTime heldAt = stage.clock().now();
  EXPECT_LT(heldAt, 10 * kFrame);
  // OK closes the box; the result still waits for the recording.
  shell.windows().resultBox()->accept();
  processUntil([] { return false; }, 200);
  EXPECT_TRUE(stage.messageWaiting());
  // The clock stays at heldAt while the result waits, even with the box closed.
  EXPECT_EQ(stage.clock().now(), heldAt);
  EXPECT_EQ(shell.windows().resultBox(), nullptr);
  ASSERT_TRUE(processUntil([&] { return stage.title().visible(); }));
  EXPECT_FALSE(stage.messageWaiting());
  EXPECT_EQ(shell.windows().resultBox(), nullptr);
  // The 20 frames after the acknowledgement play; the 30-odd the result waited moved nothing.
  ASSERT_TRUE(processUntil([&] { return shell.deck().replayOver(); }));
  // The replay stops on a whole frame.
  EXPECT_EQ(stage.clock().now(), stage.clock().now() / kFrame * kFrame);
  // Play resumes at the next whole frame after heldAt and then runs 20 frames. For a heldAt of 3.5
  // frames, (3.5 + 1 − 1 unit) rounds down to 4, so the end is at frame 24.
  EXPECT_EQ(stage.clock().now() / kFrame, (heldAt + kFrame - 1) / kFrame + 20);
}

}  // namespace
}  // namespace vantorra::shell::testing
