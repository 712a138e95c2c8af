#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "game/game.h"
#include "stage/stage.h"
#include "tape/play.h"
#include "tape/reader.h"
#include "tape/writer.h"

namespace vantorra::tape {
namespace {

using Kind = Entry::Kind;

std::string refusal(std::string_view text, Door door) {
  auto read = readTape(text, door);
  return std::holds_alternative<std::string>(read) ? std::get<std::string>(read) : "read";
}

struct RefusalCase {
  const char* name;
  const char* text;
  Door door;
  const char* message;
};

class TapeRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Each door refuses the first line it cannot play with the line's number; the
// window names a line the runner would refuse before one it only cannot show.
TEST_P(TapeRefusal, NamesTheLine) { EXPECT_EQ(refusal(GetParam().text, GetParam().door), GetParam().message); }

INSTANTIATE_TEST_SUITE_P(
    Doors, TapeRefusal,
    ::testing::Values(
        RefusalCase{"WindowRefusesAWait", "frames 2\nwait 10\n", Door::Window,
                    "line 2: the window replays frames, keydown, keyup, key, click and acknowledge, not wait"},
        RefusalCase{"WindowNamesAMalformedLineAfterAnUnshownOne", "set TimeLimit 3\nkeydown\n", Door::Window,
                    "line 2: keydown takes 1 argument(s)"},
        RefusalCase{"WindowNamesAClickOnNoButtonAfterAnUnshownOne", "wait 1\nclick Nowhere\n", Door::Window,
                    "line 2: no such button: Nowhere"},
        RefusalCase{"MatchRefusesAnAcknowledge", "frames 1\nacknowledge\nkeydown\n", Door::Match,
                    "line 2: acknowledge plays no part in an online match: both games are fed nothing but inputs"},
        RefusalCase{"MatchTakesWaitsAndSteps", "step 5\nwait 20\nkey 65\n", Door::Match, "read"}),
    [](const ::testing::TestParamInfo<RefusalCase>& c) { return std::string(c.param.name); });

// What the writer writes, the reader reads back entry for entry, at the same frames.
TEST(TapeWriter, WritesFramesBetweenEntriesAndReadsBackTheSame) {
  Writer writer;
  writer.add(0, Kind::ResultsWaitForRecording);
  writer.add(0, Kind::KeyDown, 39);
  writer.note(2, "a note");
  writer.add(4, Kind::KeyUp, 39);
  writer.add(4, Kind::Click, 0, "HumanHuman");
  writer.add(9, Kind::Acknowledge);
  const std::string text = writer.text(12);
  EXPECT_EQ(text,
            "acknowledge later\nkeydown 39\nframes 2\n# a note\nframes 2\nkeyup 39\nclick HumanHuman\nframes 5\n"
            "acknowledge\nframes 3\n");
  auto read = readTape(text, Door::Window);
  ASSERT_TRUE(std::holds_alternative<Tape>(read)) << std::get<std::string>(read);
  const Tape& tape = std::get<Tape>(read);
  ASSERT_EQ(tape.entries.size(), 5u);
  const Kind kinds[] = {Kind::ResultsWaitForRecording, Kind::KeyDown, Kind::KeyUp, Kind::Click, Kind::Acknowledge};
  const std::int64_t frames[] = {0, 0, 4, 4, 9};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(tape.entries[i].kind, kinds[i]) << i;
    EXPECT_EQ(tape.entries[i].frame, frames[i]) << i;
  }
  EXPECT_EQ(tape.endFrame, 12);
  EXPECT_EQ(tape.roundStart, 4u);
  EXPECT_EQ(tape.round(), 2);
  // Nothing after the last entry: no frames line of nothing.
  EXPECT_EQ(writer.text(9),
            "acknowledge later\nkeydown 39\nframes 2\n# a note\nframes 2\nkeyup 39\n"
            "click HumanHuman\nframes 5\nacknowledge\n");
}

// A click reaches a button only while its screen shows, by its own name or after its screen's.
TEST(TapePlay, AClickReachesAButtonOnlyOnTheVisibleScreen) {
  stage::QuietPlatform platform;
  game::Game game(platform);
  game.launch();  // the fight screen shows, the title screen not
  stage::Stage& stage = game.stage();
  EXPECT_EQ(click(stage, "Nowhere"), Played::NoSuchButton);
  EXPECT_EQ(play(stage, {0, Kind::Click, 0, "Title.Nowhere"}), Played::NoSuchButton);
  EXPECT_EQ(click(stage, "Title.HumanHuman"), Played::ScreenHidden);
  EXPECT_EQ(play(stage, {0, Kind::Acknowledge}), Played::NoResultWaits);
  EXPECT_EQ(play(stage, {0, Kind::ResultsGoAtOnce}), Played::NotInput);
  EXPECT_EQ(game.stage().fight().visible(), true);
  EXPECT_EQ(click(stage, "FightScreen.Player1CPUButton"), Played::Done);
  EXPECT_EQ(click(stage, "Player1CPUButton"), Played::Done);
}

}  // namespace
}  // namespace vantorra::tape
