#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "stage/layouts/layouts.h"
#include "tests/core/runner_rig.h"

namespace vantorra::testing {
namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

TEST(Runner, ExitStatusTellsWhetherEveryExpectHeld) {
  struct Case {
    const char* script;
    int status;
  };
  for (const Case& c : {Case{"", 0}, Case{"expect TimeLimit 99\n", 0}, Case{"expect TimeLimit 98\n", 1},
                        Case{"expect TimeLimit 98\nexpect TimeLimit 99\n", 1}, Case{"launch\n", 2},
                        Case{"expect TimeLimit 98\nlaunch\n", 2}, Case{"expect TimeLimit 99", 0}}) {
    RunnerRig rig;
    EXPECT_EQ(rig.play(c.script).status, c.status) << c.script;
  }
}

TEST(Runner, AMismatchNamesTheLineTheActualAndTheExpectedValueAndGoesOn) {
  RunnerRig rig;
  const Outcome outcome = rig.play(
      "# the clock has not ticked yet\n"
      "\n"
      "expect TimeLimit 98\n"
      "expect Player1.Left 3000\n"
      "expect Player2CPUButton.Caption Player  2 CPU\n"
      "expect TimeLimitLabel.Caption\n"
      "expect WinLabel.Caption\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "line 3: TimeLimit is 99, expected 98\n"
            "line 5: Player2CPUButton.Caption is Player 2 CPU, expected Player  2 CPU\n"
            "line 6: TimeLimitLabel.Caption is 99, expected \n");
  EXPECT_EQ(outcome.out, "");
}

// A malformed line stops the script at once with status 2 and a message
// naming the line; neither it nor anything after it changes the game.
TEST(Runner, EveryMalformedLineStopsWithStatusTwoAndChangesNothing) {
  const std::vector<std::string> malformed{
      "launch",                          // unknown command
      "Wait 5",                          // commands are case-sensitive
      "expect NoSuchThing 1",            // unknown name
      "expect Player1.Top 3840",         // a property no script can read
      "expect Title.Player1.Left 3000",  // Player1 is not on the title screen
      "expect AtMessageBox.Nothing 1",   // unknown name behind the prefix
      "expect",                          // no name
      "print TimeLimit NoSuchThing",     // nothing printed when one name is unknown
      "print",                           // nothing to print
      "set NoSuchThing 1",               // unknown name
      "set time 5",                      // readable, not writable
      "set Player1.Top 100",             // not writable
      "set FightScreen.Visible false",   // not writable
      "set Player1healthInt 32768",      // out of the 16-bit range
      "set Player1healthInt -32769",     // out of the 16-bit range
      "set Player1healthInt 12a",        // malformed number
      "set Player1healthInt +5",         // malformed number
      "set Player1healthInt",            // wrong argument count
      "set Player1healthInt 1 2",        // wrong argument count
      "set Player1.Visible yes",         // not a boolean
      "set Player1HealthBar.Width -1",   // a width is never negative
      "set LeftPunchTimer.Enabled 1",    // not a boolean
      "wait -1",                         // negative
      "wait 1.5",                        // not whole
      "wait abc",                        // not a number
      "wait 0x10",                       // not decimal
      "wait 99999999999999999999999",    // out of range
      "wait",                            // wrong argument count
      "wait 1 2",                        // wrong argument count
      "step 0",                          // a step takes time
      "frames -1",                       // negative
      "frames 1.5",                      // not whole
      "frames",                          // wrong argument count
      "step frames",                     // not a step
      "step",                            // wrong argument count
      "key 65536",                       // not a 16-bit key code
      "keydown -1",                      // not a key code
      "keyup",                           // wrong argument count
      "key 65 66",                       // wrong argument count
      "dump all",                        // wrong argument count
      "pose Player1",                    // wrong argument count
      "pose Player1 NoSuchPose",         // unknown image
      "pose NoSuchImage LeftStand",      // unknown image
      "pose Player1 HealthUpdateTimer",  // not an image
      "rnd",                             // no numbers
      "rnd 1",                           // outside [0, 1)
      "rnd -0.1",                        // outside [0, 1)
      "rnd 0.5 1.0",                     // one bad number spoils the line: 0.5 is not queued either
      "rnd abc",                         // not a number
      "rnd 0.5x",                        // not a number
      "rnd nan",                         // not a number
      "click HumanHuman",                // the title screen is not shown
      "click NoSuchButton",              // unknown button
      "click Player1",                   // not a button
      "click",                           // wrong argument count
      "save",                            // wrong argument count
      "save a b",                        // wrong argument count
      "restore",                         // wrong argument count
      "restore never",                   // nothing saved under that name
      "acknowledge",                     // no result waits
      "acknowledge soon",                // neither later nor at-once
      "acknowledge later at-once",       // wrong argument count
  };
  RunnerRig fresh;
  const std::string freshDump = fresh.play("wait 20\ndump\n").out;
  const double freshRandom = fresh.stage().random();
  for (const std::string& line : malformed) {
    SCOPED_TRACE(line);
    RunnerRig rig;
    const Outcome outcome = rig.play("# first a comment\n\n" + line + "\nset Player2healthInt 1\n");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(outcome.err.starts_with("line 3: ")) << outcome.err;
    EXPECT_GT(outcome.err.size(), std::string("line 3: \n").size());
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    // The same game as a fresh one, also in its step and its random draws.
    EXPECT_EQ(rig.play("wait 20\ndump\n").out, freshDump);
    EXPECT_EQ(rig.stage().random(), freshRandom);
  }
}

TEST(Runner, EachScriptHasItsOwnStatusAndLineNumbersOnTheSameGame) {
  RunnerRig rig;
  EXPECT_EQ(rig.play("wait 1400\nexpect TimeLimit 99\n").status, 1);
  const Outcome second = rig.play("expect TimeLimit 98\nexpect TimeLimit 0\n");
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err, "line 2: TimeLimit is 98, expected 0\n");  // the game went on, the numbering did not
  EXPECT_EQ(rig.play("expect time 1400\n").status, 0);
}

TEST(Runner, CommentsBlankLinesAndSurroundingBlanksAreSkipped) {
  RunnerRig rig;
  const Outcome outcome = rig.play(
      "# a whole-line comment\n"
      "\n"
      "   \t  \n"
      "  wait   1400   # the clock ticks once\n"
      "expect TimeLimit 98   # trailing blanks and comments are not part of the value\n"
      "expect TimeLimitLabel.Caption 98\t \r\n"
      "expect Player1CPUButton.Caption Player 1 CPU\n"
      "expect WinLabel.Caption   # empty\n"
      "#expect TimeLimit 0\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
}

// The trailing bar drains 10 twips a tick, so its fall counts the ticks.
TEST(Runner, StepsSetHowOftenTheFastTimersTickDuringAWait) {
  struct Case {
    const char* step;
    const char* fatality;  // after health 1000 and wait 1000
  };
  for (const Case& c : {Case{"step 1", "1000"}, Case{"step frame", "2900"}, Case{"step 10", "2500"},
                        Case{"step 7", "2070"}, Case{"step 1000", "3490"}, Case{"step 5000", "3490"}}) {
    SCOPED_TRACE(c.step);
    RunnerRig rig;
    const Outcome outcome = rig.play(std::string(c.step) +
                                     "\nset Player1healthInt 1000\nwait 1000\nexpect time 1000\n"
                                     "expect Player1fatalityInt " +
                                     c.fatality + "\n");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
  }
}

TEST(Runner, FrameStepsKeepTimeInWholeMillisecondsAndRunTicksDueAtTheEnd) {
  RunnerRig rig;
  const Outcome outcome = rig.play(
      "step frame\n"
      "wait 1\n"
      "expect time 1\n"
      "wait 1398\n"
      "expect TimeLimit 99\n"
      "wait 1\n"
      "expect time 1400\n"
      "expect TimeLimit 98\n"
      "wait 0\n"
      "expect time 1400\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
}

TEST(Runner, RndValuesAreDrawnInOrderThenTheFixedSequenceGoesOn) {
  RunnerRig rig;
  ASSERT_EQ(rig.play("rnd 0.25 0.5\nrnd 0 0.999\n").status, 0);
  stage::FixedSequenceRandom sequence;
  EXPECT_EQ(rig.stage().random(), 0.25);
  EXPECT_EQ(rig.stage().random(), 0.5);
  EXPECT_EQ(rig.stage().random(), 0.0);
  EXPECT_EQ(rig.stage().random(), 0.999);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.stage().random(), sequence.next());
  ASSERT_EQ(rig.play("rnd 0.75\n").status, 0);
  EXPECT_EQ(rig.stage().random(), 0.75);
  EXPECT_EQ(rig.stage().random(), sequence.next());  // the sequence was not disturbed
}

TEST(Runner, AMessageBoxIsPrintedCountedAndKeepsTheStateItOpenedOn) {
  RunnerRig rig;
  stage::Stage& stage = rig.stage();
  stage::Timer& boom = stage.fight().get<stage::Timer>("InvisibleBoom");
  boom.onTick = [&stage, &boom] {
    stage.announce("Player 1 WINS!");
    boom.setEnabled(false);
  };
  stage::Timer& secondBoom = stage.fight().get<stage::Timer>("LeftBlockTimer");
  secondBoom.onTick = [&stage, &secondBoom] {
    stage.announce("Time's Up. DRAW");
    secondBoom.setEnabled(false);
  };
  const Outcome outcome = rig.play(
      "expect MessageBox.Count 0\n"
      "expect MessageBox.Last\n"
      "set InvisibleBoom.Enabled true\n"
      "set Player1.Left 2000\n"
      "wait 900\n"
      "set Player1.Left 2500\n"
      "expect time 900\n"
      "expect AtMessageBox.time 500\n"
      "expect AtMessageBox.Player1.Left 2000\n"
      "expect AtMessageBox.FightScreen.Player1.Left 2000\n"
      "expect AtMessageBox.MessageBox.Last Player 1 WINS!\n"
      "expect AtMessageBox.InvisibleBoom.Enabled true\n"
      "expect MessageBox.Count 1\n"
      "expect MessageBox.Last Player 1 WINS!\n"
      "expect Player1.Left 2500\n"
      "set LeftBlockTimer.Enabled true\n"  // a second box keeps the state it opened on
      "wait 1000\n"
      "expect AtMessageBox.time 1900\n"
      "expect AtMessageBox.Player1.Left 2500\n"
      "expect AtMessageBox.MessageBox.Count 2\n"
      "expect MessageBox.Last Time's Up. DRAW\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "msgbox: Player 1 WINS!\nmsgbox: Time's Up. DRAW\n");
}

TEST(Runner, PrintWritesNameEqualsValueForEachName) {
  RunnerRig rig;
  const Outcome outcome =
      rig.play("print TimeLimit Player2.Picture FightScreen.BackColor Title.Loaded WinLabel.Caption\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out,
            "TimeLimit=99\nPlayer2.Picture=RightStand\nFightScreen.BackColor=0x00FFFFFF\nTitle.Loaded=false\n"
            "WinLabel.Caption=\n");
}

// The names a script can read, worked out from the objects themselves.
std::set<std::string> readableNames(stage::Stage& stage) {
  std::set<std::string> names{"time",         "FightScreen.BackColor", "FightScreen.Visible", "Title.Visible",
                              "Title.Loaded", "MessageBox.Count",      "MessageBox.Last",     "Ended"};
  for (const auto& variable : fight::variables()) names.emplace(variable.name);
  for (const stage::Screen* screen : {&stage.fight(), &stage.title()}) {
    std::vector<const stage::Object*> objects(screen->drawOrder().begin(), screen->drawOrder().end());
    objects.insert(objects.end(), screen->timers().begin(), screen->timers().end());
    for (const stage::Object* object : objects) {
      std::vector<const char*> properties;
      switch (object->kind()) {
        case stage::Kind::Image: properties = {"Picture", "Left", "Visible"}; break;
        case stage::Kind::Shape: properties = {"Width"}; break;
        case stage::Kind::Label: properties = {"Caption", "Visible"}; break;
        case stage::Kind::CommandButton: properties = {"Caption"}; break;
        case stage::Kind::Timer: properties = {"Enabled"}; break;
        case stage::Kind::Line:
        case stage::Kind::TextBox: break;
      }
      for (const char* property : properties) names.insert(object->name() + "." + property);
    }
  }
  return names;
}

std::vector<std::string> namesOf(const std::vector<std::string>& dumpLines) {
  std::vector<std::string> names;
  for (const std::string& line : dumpLines) names.push_back(line.substr(0, line.find('=')));
  return names;
}

TEST(Runner, DumpListsEveryReadableNameOnceInAFixedOrder) {
  RunnerRig rig;
  const std::vector<std::string> atLaunch = lines(rig.play("dump\n").out);
  const std::vector<std::string> names = namesOf(atLaunch);
  const std::set<std::string> distinct(names.begin(), names.end());
  EXPECT_EQ(distinct.size(), names.size()) << "a name is listed twice";
  EXPECT_EQ(distinct, readableNames(rig.stage()));

  // Every listed value reads the same by its name.
  std::string expects;
  for (const std::string& line : atLaunch) {
    const auto eq = line.find('=');
    expects += "expect " + line.substr(0, eq) + " " + line.substr(eq + 1) + "\n";
  }
  RunnerRig other;
  const Outcome checked = other.play(expects);
  EXPECT_EQ(checked.status, 0) << checked.err;

  // Later, in another state, the same names in the same order.
  rig.play("set Player1healthInt 100\nwait 3000\n");
  EXPECT_EQ(namesOf(lines(rig.play("dump\n").out)), names);
  EXPECT_EQ(lines(other.play("dump\n").out), atLaunch);
}

TEST(Runner, NamesMayCarryTheirScreenAndUnloadedScreensReadTheirDesignValues) {
  RunnerRig rig;
  const Outcome outcome = rig.play(
      "expect FightScreen.Player1.Left 3000\n"
      "expect Title.Boom4.Visible true\n"
      "expect Boom1.Visible false\n"
      "expect BoomTimer1.Enabled true\n"
      "expect HelpButton.Caption Show Instructions\n"
      "expect Title.Loaded false\n"
      "expect Title.Visible false\n"
      "expect FightScreen.Visible true\n"
      "wait 1000\n"
      "expect Boom4.Visible true\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
}

TEST(Runner, PoseSharesAPictureFoundOnEitherScreen) {
  RunnerRig rig;
  const Outcome outcome = rig.play(
      "pose Player2 RightBlock\n"
      "expect Player2.Picture RightBlock\n"
      "pose Boom1 Boom2\n"
      "expect Title.Boom1.Picture Boom2\n"
      "pose FightScreen.Player1 Title.Boom3\n"
      "expect Player1.Picture Boom3\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(
      rig.stage().fight().get<stage::Image>("Player2").shows(rig.stage().fight().get<stage::Image>("RightBlock")));
}

TEST(Runner, SettingEnabledStartsATimerLikeTheLogicsOwnWrite) {
  RunnerRig rig;
  int ticks = 0;
  rig.stage().fight().get<stage::Timer>("InvisibleBoom").onTick = [&ticks] { ++ticks; };
  ASSERT_EQ(rig.play("wait 10\nset InvisibleBoom.Enabled true\nwait 499\nset InvisibleBoom.Enabled true\n").status, 0);
  EXPECT_EQ(ticks, 0);
  ASSERT_EQ(rig.play("wait 1\n").status, 0);
  EXPECT_EQ(ticks, 1);
  ASSERT_EQ(rig.play("set InvisibleBoom.Enabled false\nwait 2000\nexpect InvisibleBoom.Enabled false\n").status, 0);
  EXPECT_EQ(ticks, 1);
}

TEST(Runner, KeysReachTheGameOnlyWhileTheFightScreenIsShown) {
  RunnerRig rig;
  std::vector<std::string> keys;
  auto& box = rig.stage().fight().get<stage::TextBox>("KeyEnterText");
  box.onKeyDown = [&keys](int code, int shift) {
    keys.push_back("down " + std::to_string(code) + "/" + std::to_string(shift));
  };
  box.onKeyUp = [&keys](int code, int shift) {
    keys.push_back("up " + std::to_string(code) + "/" + std::to_string(shift));
  };
  ASSERT_EQ(rig.play("keydown 37\nkeyup 37\nkey 65\n").status, 0);
  rig.stage().hide(rig.stage().fight());
  ASSERT_EQ(rig.play("key 66\nkeydown 67\n").status, 0);
  EXPECT_EQ(keys, (std::vector<std::string>{"down 37/0", "up 37/0", "down 65/0", "up 65/0"}));
}

TEST(Runner, AClickReachesAButtonOfAShownScreen) {
  RunnerRig rig;
  int clicks = 0;
  rig.stage().title().get<stage::CommandButton>("HelpButton").onClick = [&clicks] { ++clicks; };
  EXPECT_EQ(rig.play("click HelpButton\n").status, 2);
  rig.stage().show(rig.stage().title());
  EXPECT_EQ(rig.play("click HelpButton\nclick Title.HelpButton\n").status, 0);
  EXPECT_EQ(clicks, 2);
}

TEST(Runner, AfterTheEndNothingReachesTheGameButReadsStillWork) {
  RunnerRig rig;
  int events = 0;
  stage::Stage& stage = rig.stage();
  stage.fight().get<stage::TextBox>("KeyEnterText").onKeyDown = [&events](int, int) { ++events; };
  stage.fight().get<stage::CommandButton>("Player1CPUButton").onClick = [&events] { ++events; };
  stage.fight().get<stage::Timer>("HealthUpdateTimer").onTick = [&events] { ++events; };
  ASSERT_EQ(rig.play("expect Ended false\n").status, 0);
  stage.end();
  const Outcome outcome = rig.play(
      "wait 5000\n"
      "key 65\n"
      "click Player1CPUButton\n"
      "click HumanHuman\n"  // no error either: nothing reaches the game any more
      "expect Ended true\n"
      "expect time 0\n"
      "expect TimeLimit 99\n"
      "expect TimeLimitLabel.Caption 99\n"
      "dump\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(outcome.out.find("\nEnded=true\n") != std::string::npos);
}

TEST(Runner, TheEndIsPrintedWhenTheGameEnds) {
  RunnerRig rig;
  rig.stage().show(rig.stage().title());
  rig.stage().title().get<stage::CommandButton>("End").onClick = [&rig] { rig.stage().end(); };
  const Outcome outcome = rig.play("click End\nexpect Ended true\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "end\n");
}

// A script saved by a Windows editor: a byte-order mark and CR-LF line ends.
TEST(Runner, AScriptWithAByteOrderMarkAndCarriageReturnsPlays) {
  RunnerRig rig;
  const Outcome outcome = rig.play(
      "\xEF\xBB\xBFwait 1400\r\n"
      "expect TimeLimit 98\r\n"
      "expect WinLabel.Caption\r\n"
      "expect Player1CPUButton.Caption Player 1 CPU\r\n"
      "\r\n"
      "# a comment\r\n");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  // Only the first line may start with the mark; elsewhere it is shown, not hidden.
  const Outcome later = rig.play("wait 1\r\n\xEF\xBB\xBFwait 1\r\n");
  EXPECT_EQ(later.status, 2);
  EXPECT_EQ(later.err, "line 2: unknown command: \\xEF\\xBB\\xBFwait\n");
}

// A token shown in a message is cut to a readable length and bytes that do
// not print are written out.
TEST(Runner, TokensInMessagesAreCutAndTheirUnprintableBytesWritten) {
  const std::string huge(10'000'000, 'A');
  struct Case {
    std::string line;
    std::string err;
  };
  const std::vector<Case> cases{
      {huge, "line 1: unknown command: " + std::string(40, 'A') + "... (10000000 bytes)\n"},
      {"expect TimeLimit " + huge,
       "line 1: TimeLimit is 99, expected " + std::string(40, 'A') + "... (10000000 bytes)\n"},
      {"wait \x01\x7F\xFF", "line 1: not a whole number from 0 to 1000000000: \\x01\\x7F\\xFF\n"},
      {"click Player1\x1B[2J", "line 1: no such button: Player1\\x1B[2J\n"},
      {"set Player1healthInt \x07" + std::string(45, '9'),
       "line 1: bad value for Player1healthInt: \\x07" + std::string(36, '9') + "... (46 bytes)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    RunnerRig rig;
    const Outcome outcome = rig.play(c.line + "\n");
    EXPECT_EQ(outcome.err, c.err);
  }
}

// The same input after a restore plays the same game again, byte for byte,
// through a knock-out, the title screen, a CPU controller and the end.
TEST(Runner, AfterARestoreTheSameInputGivesTheSameDump) {
  const std::string play =
      "key 39\nkeydown 40\nwait 130\nkeyup 40\nkey 45\nwait 80\nkey 68\nkey 71\nwait 333\n"
      "click Player2CPUButton\nwait 2000\nset Player2healthInt 0\nwait 150\nclick HumanHuman\n"
      "key 37\nkey 37\nkey 39\nkey 35\nwait 900\nclick Player1CPUButton\nwait 3000\n"
      "set Player1healthInt -5\nwait 100\nclick End\nwait 50\ndump\n";
  auto withoutMessageBox = [](const std::string& text) {
    std::string kept;
    for (const std::string& line : lines(text)) {
      if (!line.starts_with("MessageBox.")) kept += line + '\n';
    }
    return kept;
  };
  RunnerRig rig;
  ASSERT_EQ(rig.play("wait 500\nkey 65\nwait 40\nsave start\n").status, 0);
  const Outcome first = rig.play(play);
  ASSERT_EQ(first.status, 0) << first.err;
  ASSERT_NE(first.out.find("Ended=true"), std::string::npos);
  const Outcome second = rig.play("restore start\n" + play);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(withoutMessageBox(second.out), withoutMessageBox(first.out));
  EXPECT_NE(second.out, first.out);  // the platform's message-box count went on
}

// Lines of every kind, well formed or not, in random order: the runner only
// ever answers 0, 1 or 2 and stays usable.
TEST(Runner, NeverCrashesOnGarbage) {
  const std::vector<std::string> commands{
      "wait", "step",   "keydown", "keyup", "key", "click", "rnd", "set",
      "pose", "expect", "print",   "dump",  "#",   "",      "x",   "AtMessageBox.time",
      "save", "restore"};
  std::vector<std::string> words = lines(
      "0\n1\n17\n-1\n65535\n65536\n32767\n-32768\n32768\n1e3\n0.5\n0.99\nframe\ntrue\nfalse\n0x10\n+5\n"
      "99999999999999999999999\nnan\n-0\n#\n=\n.\n..\nTitle.\ntime\nPlayer1\nPlayer1.Left\nPlayer1.Picture\n"
      "LeftStand\nPlayer1healthInt\nPlayer2energyInt\nTimeLimit\nHumanHuman\nEnd\nHelpButton\nPlayer1CPUButton\n"
      "FightScreen.Visible\nTitle.Loaded\nAtMessageBox.TimeLimit\nPlayer1HealthBar.Width\nLeftPunchTimer.Enabled\n"
      "DeathTimer.Enabled\nBoom1.Visible\n"
      // the players' keys, so that moves start and meet each other
      "37\n38\n39\n40\n45\n46\n36\n35\n33\n34\n65\n68\n83\n82\n70\n84\n71\n86\n66\n");
  words.insert(words.end(), {"\xff\xfe", "\t", std::string(300, 'A')});
  std::mt19937 random(99);
  auto pick = [&random](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  RunnerRig rig;
  std::set<int> statuses;
  for (int i = 0; i < 3000; ++i) {
    // Halfway, a knock-out brings up the title screen, whose buttons then take clicks too.
    if (i == 1500) {
      const Outcome knockOut =
          rig.play("set DeathTimer.Enabled true\nset Player2healthInt 0\nwait 200\nexpect Title.Visible true\n");
      ASSERT_EQ(knockOut.status, 0) << knockOut.err;
    }
    std::string line = pick(commands);
    const int count = static_cast<int>(random() % 4);
    for (int k = 0; k < count; ++k) {
      line += ' ';
      line += pick(words);
    }
    // Waits and steps stay short so that the run stays quick.
    if (line.starts_with("wait") || line.starts_with("step")) {
      line.resize(4);
      line += ' ';
      line += std::to_string(random() % 500);
    }
    if (random() % 10 == 0) {
      line.clear();
      for (int k = 0; k < 20; ++k) line += static_cast<char>(random() % 256);
    }
    const Outcome outcome = rig.play(line + "\n");
    ASSERT_TRUE(outcome.status == 0 || outcome.status == 1 || outcome.status == 2) << line;
    statuses.insert(outcome.status);
    if (outcome.status == 2) {
      ASSERT_TRUE(outcome.err.starts_with("line ")) << line;
    }
  }
  EXPECT_EQ(statuses, (std::set<int>{0, 1, 2}));  // the lines reached the game, not only the parser
  EXPECT_NE(rig.play("print time\n").out, "");
}

// A file of this test process alone: other builds may run the same tests at once.
std::string scratch(const std::string& name) {
  return ::testing::TempDir() + "vantorra_" + std::to_string(getpid()) + "_" + name;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int runSim(const std::string& arguments, const std::string& errPath) {
  const int status = std::system((std::string(VANTORRA_SIM_PATH) + " " + arguments + " 2>" + errPath).c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A path that names no script file is refused with one line saying why,
// status 2 and nothing played.
TEST(RunnerProgram, APathThatIsNoScriptFileIsRefusedWithAClearMessage) {
  const std::string directory = scratch("directory");
  const std::string fifo = scratch("fifo");
  const std::string locked = scratch("locked.sim");
  ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(locked) << "wait 5\n";
  ASSERT_EQ(chmod(locked.c_str(), 0), 0);
  struct Case {
    std::string path;
    std::string reason;
  };
  std::vector<Case> cases{
      {directory, "it is a directory, not a script"},
      {fifo, "not a regular file"},
      {"/dev/null", "not a regular file"},
      {"/nonexistent/no_such_script.sim", "No such file or directory"},
      {locked + "/below", "Not a directory"},
  };
  // Only where permissions bind: root reads every file.
  if (geteuid() != 0) cases.push_back({locked, "Permission denied"});
  const std::string err = scratch("path.err");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(runSim(c.path + " >" + scratch("path.out"), err), 2);
    EXPECT_EQ(readFile(err), "line 0: cannot read " + c.path + ": " + c.reason + "\n");
    EXPECT_EQ(readFile(scratch("path.out")), "");
  }
  for (const std::string& name : {err, scratch("path.out"), fifo, locked}) std::remove(name.c_str());
  rmdir(directory.c_str());
}

TEST(RunnerProgram, ReadsStandardInputAndPassesTheStatusOn) {
  const std::string script = scratch("stdin.sim");
  std::ofstream(script) << "wait 1400\nexpect TimeLimit 98\nexpect TimeLimit 97\n";
  EXPECT_EQ(runSim("<" + script + " >/dev/null", scratch("stdin.err")), 1);
  EXPECT_EQ(readFile(scratch("stdin.err")), "line 3: TimeLimit is 98, expected 97\n");
  EXPECT_EQ(runSim(script + " extra >/dev/null", scratch("usage.err")), 2);
  for (const char* name : {"stdin.sim", "stdin.err", "usage.err"}) std::remove(scratch(name).c_str());
}

// --help (or -h) prints every way to run the runner on standard output and
// succeeds; anything else after it is still a command line to refuse.
TEST(RunnerProgram, HelpPrintsTheUsageOfEveryCommand) {
  for (const char* option : {"--help", "-h"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(runSim(std::string(option) + " >" + scratch("help.out"), scratch("help.err")), 0);
    const std::string usage = readFile(scratch("help.out"));
    for (const char* part : {"usage: vantorra-sim [FILE]", "--soak ROUNDS", "--host PORT SCRIPT", "--join HOST:PORT",
                             "--record FILE", "--checksums FILE", "--no-port-mapping"}) {
      EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(readFile(scratch("help.err")), "");
  }
  EXPECT_EQ(runSim("--help extra >/dev/null", scratch("help.err")), 2);
  for (const char* name : {"help.out", "help.err"}) std::remove(scratch(name).c_str());
}

}  // namespace
}  // namespace vantorra::testing
