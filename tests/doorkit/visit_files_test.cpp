// The check before the title that the visit's files can be written: which
// files it asks about, what it says when one cannot be written, and the
// one warning for a door directory others may write.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "doorkit/door_kit.h"
#include "doorkit/error_trap.h"
#include "platform/files/basic_error.h"
#include "platform/system/user_name.h"
#include "tests/support/as_nobody.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_door.h"

namespace lt::doorkit {
namespace {

using test::ReadBytes;
using test::WriteBytes;

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(VisitFiles, EveryFileTheVisitWritesIsAskedAbout) {
  test::ScopedTempDir dir;
  test::TestDoor t;
  t.door.Config.LogOption = "log";
  t.door.Config.PlainBulletinFile = "BULL/LTBULL.TXT";  // a directory that is not there
  t.door.Config.AnsiBulletinFile = "LTBULL.ANS";
  t.door.GameFiles = [] {
    return std::vector<DoorKit::WrittenFile>{{"LETRTIDE.DAT", "the player file"},
                                             {"SUB", "the sub directory", true}};
  };
  WriteBytes("SUB", "a file where a directory should be");
  std::string words;
  try {
    t.door.CheckVisitFiles();
    ADD_FAILURE() << "no failure";
  } catch (const StartUpFailure& e) {
    EXPECT_EQ(e.stage(), StartUpStage::kStart);
    EXPECT_EQ(e.code(), platform::error_code::kPermissionDenied);
    words = e.words();
  }
  EXPECT_EQ(words.find("the player file"), std::string::npos) << words;  // it can be made
  EXPECT_NE(words.find("the sub directory itself (not a directory)"), std::string::npos) << words;
  EXPECT_NE(words.find("the bulletin BULL/LTBULL.TXT (No such file or directory)"),
            std::string::npos)
      << words;
  EXPECT_EQ(words.find("ANSI bulletin"), std::string::npos) << words;
  EXPECT_NE(words.find("the door runs as the user " + platform::ProgramUserName() +
                       ", who may not write "),
            std::string::npos);
  EXPECT_EQ(t.door.LocalMode, -1);  // the caller gets only the notice
}

TEST(VisitFiles, AFileTheUserMayNotWriteIsNamed) {
  test::ScopedTempDir dir;
  WriteBytes("LETRTIDE.ERR", "");
  chmod("LETRTIDE.ERR", 0444);
  chmod(".", 0777);  // nobody may get in; the file itself it may not write
  EXPECT_EQ(test::RunAsNobody([] {
              test::TestDoor t;
              try {
                t.door.CheckVisitFiles();
              } catch (const StartUpFailure& e) {
                return e.words().find("the error file LETRTIDE.ERR (Permission denied)") !=
                               std::string::npos
                           ? 0
                           : 2;
              }
              return 1;
            }),
            0);
  chmod(".", 0700);
}

TEST(VisitFiles, ADirectoryOthersMayWriteIsWarnedOfOnce) {
  test::ScopedTempDir dir;
  chmod(".", 0777);
  for (int visit = 0; visit < 3; ++visit) {
    test::TestDoor t;
    t.door.CheckVisitFiles();
  }
  EXPECT_EQ(CountOf(ReadBytes("LETRTIDE.ERR"), "may be written by every user of this system"), 1);
  // Another entry in between: the next visit says it again.
  {
    test::TestDoor t;
    AppendWarning(t.door, "something else");
    t.door.CheckVisitFiles();
  }
  EXPECT_EQ(CountOf(ReadBytes("LETRTIDE.ERR"), "may be written by every user of this system"), 2);
  chmod(".", 0700);
}

}  // namespace
}  // namespace lt::doorkit
