// The title screen and the colour question end to end: the real door on the
// shipped screen library, the caller's terminal on a pseudo-terminal
// (FOSSIL) or a socket (DOOR32.SYS).

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/socket_run.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"
#include "tests/support/pty_harness.h"

namespace lt::e2e {
namespace {

constexpr const char* kColourQuestion = "Which shall it be?";  // screen 9
constexpr const char* kTitleMarker = "Brought to you by";     // screen 1
constexpr const char* kVersionCp437 = "Version v4.2\xAB A";

// From the menu: quit before playing, and the door ends.
::testing::AssertionResult QuitAtTheMenu(DoorRun& run) {
  run.Send("4");
  if (!run.WaitForText("quit before you play?"))
    return ::testing::AssertionFailure() << "no quit question:\n" << Screen(run);
  run.Send("y");
  if (!run.WaitExit()) return ::testing::AssertionFailure() << "door still running:\n" << Screen(run);
  return ::testing::AssertionSuccess();
}

// A terminal that answers the position requests, with a drop file that does
// or does not report ANSI colour: the drop file decides whether the caller
// is asked, the question comes over the title, and no key prompt follows the
// answer.
TEST(TitleEndToEnd, TheColourQuestionFollowsTheDropFileOverTheTitle) {
  for (const std::string graphics : {"NG", "GR"}) {
    SCOPED_TRACE(graphics);
    DoorDirectory dir;
    dir.WriteDoorSys("KIM TALLOW", 45, "", graphics);
    DoorRun::Options options;
    options.faketime = kMidMonth;
    options.answers_position = true;
    DoorRun run(dir.path(), options);
    ASSERT_TRUE(run.Started());
    if (graphics == "NG") {
      ASSERT_TRUE(run.WaitForText(kColourQuestion)) << Screen(run);
      // The title stands under the question: nothing cleared it.
      EXPECT_TRUE(run.CallerShows(kTitleMarker)) << Screen(run);
      EXPECT_TRUE(run.CallerShows(kVersionCp437, 10)) << Screen(run);
      const std::string& bytes = run.CallerBytes();
      const std::size_t title = bytes.find(kTitleMarker);
      ASSERT_NE(title, std::string::npos);
      EXPECT_LT(title, bytes.find(kColourQuestion));
      EXPECT_EQ(bytes.find("\x1B[2J", title), std::string::npos);
      run.Send("m");
      ASSERT_TRUE(run.SendUntil(" ", [&] { return run.CallerShows(kMenuMarker); })) << Screen(run);
      EXPECT_EQ(run.CallerBytes().find("Any Key"), std::string::npos);
    } else {
      ASSERT_TRUE(ToMenu(run));
      EXPECT_EQ(run.CallerBytes().find(kColourQuestion), std::string::npos);
      EXPECT_NE(run.CallerBytes().find(kVersionCp437), std::string::npos);
    }
    // The terminal was asked, and answered, twice.
    const std::string& bytes = run.CallerBytes();
    EXPECT_NE(bytes.find("\x1B[6n"), bytes.rfind("\x1B[6n"));
    ASSERT_TRUE(QuitAtTheMenu(run));
    const std::vector<std::string> entry = LastLogEntry(dir);
    ASSERT_EQ(entry.size(), 3u) << dir.Read("LETRTIDE.LOG");
    const std::string logged = graphics == "NG" ? " Mono" : " Color";
    EXPECT_EQ(entry[1].substr(entry[1].size() - logged.size()), logged) << entry[1];
  }
}

// A terminal that answers at once and then every answer again after the
// one-second wait: the late answers are no keys. The key prompt (GR) and the
// colour question (NG) still stand once they have come, and the caller's key
// goes on.
TEST(TitleEndToEnd, LateAnswersNeverPassForKeys) {
  for (const std::string graphics : {"GR", "NG"}) {
    SCOPED_TRACE(graphics);
    DoorDirectory dir;
    dir.WriteDoorSys("KIM TALLOW", 45, "", graphics);
    DoorRun::Options options;
    options.faketime = kMidMonth;
    options.answers_position = true;
    options.answer_again_after = 1.2;
    DoorRun run(dir.path(), options);
    const bool asked = graphics == "NG";
    ASSERT_TRUE(asked ? run.WaitForText(kColourQuestion) : run.WaitForText(kTitlePrompt, 23))
        << Screen(run);
    ASSERT_TRUE(run.WaitFor([&] { return run.LateAnswers() == 2; }, 5));
    const std::size_t sent = run.CallerBytes().size();
    run.Pump(0.5);  // time for the door to take them
    EXPECT_EQ(run.CallerBytes().size(), sent) << "the door moved on:\n" << Screen(run);
    run.Send(asked ? "m" : " ");
    ASSERT_TRUE(run.SendUntil(" ", [&] { return run.CallerShows(kMenuMarker); })) << Screen(run);
    ASSERT_TRUE(QuitAtTheMenu(run));
    const std::vector<std::string> entry = LastLogEntry(dir);
    ASSERT_EQ(entry.size(), 3u) << dir.Read("LETRTIDE.LOG");
    EXPECT_EQ(entry[1].substr(entry[1].size() - 5), asked ? " Mono" : "Color");
  }
}

// A UTF-8 caller gets the version's one-half sign as U+00BD.
TEST(TitleEndToEnd, TheVersionReachesAUtf8CallerInUtf8) {
  DoorDirectory dir;
  dir.config.drop_file = "DOOR32.SYS";
  dir.WriteConfig();
  SocketRunOptions options;
  options.utf8_terminal = true;
  SocketRun run(dir, options);
  ASSERT_TRUE(run.WaitForText(kTitlePrompt, 20, 23)) << run.Screen().DumpText();
  EXPECT_NE(run.Bytes().find("Version v4.2\xC2\xBD A"), std::string::npos);
  EXPECT_NE(run.Screen().RowText(10).find(kVersionCp437), std::string::npos)
      << run.Screen().DumpText();
}

// A CP437 terminal that answers nothing: the UTF-8 probe is never left on
// its screen while the door waits for an answer.
TEST(TitleEndToEnd, AnUnansweredProbeLeavesNothingOnTheScreen) {
  DoorDirectory dir;
  dir.WriteDoorSys("KIM TALLOW");
  DoorRun::Options options;
  options.faketime = kMidMonth;
  DoorRun run(dir.path(), options);
  ASSERT_TRUE(run.WaitForText(kTitlePrompt, 23)) << Screen(run);
  const std::string& bytes = run.CallerBytes();
  const std::size_t probe = bytes.find("\xC3\xA9");
  ASSERT_NE(probe, std::string::npos);  // it was sent
  const std::size_t clear = bytes.find("\x1B[2J");
  ASSERT_NE(clear, std::string::npos);
  const platform::TextScreen before = test::CallerScreen(bytes.substr(0, clear));
  for (int row = 1; row <= platform::TextScreen::kRows; ++row) {
    const std::string text = before.RowText(row);
    EXPECT_EQ(text.find_first_of("\xC3\xA9"), std::string::npos) << "row " << row << ": " << text;
  }
  run.HangUp();
  EXPECT_TRUE(run.WaitExit());
}

}  // namespace
}  // namespace lt::e2e
