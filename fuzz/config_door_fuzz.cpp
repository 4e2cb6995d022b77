// Fuzz target: LETRTIDE.CFG as the door and the game read it (the file's
// lines, then lines 1-11 for the door and 12-13 for the game). The fuzzer's
// bytes are the file. Invariants: a short file is error 62 and nothing else;
// every text comes out trimmed, the comment within its 50 characters, the
// upper-cased lines without a-z; the play-ahead day is always a day 1..31.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/config_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"

namespace {

bool Trimmed(const std::string& s) { return s.empty() || (s.front() != ' ' && s.back() != ' '); }
bool NoLowerCase(const std::string& s) { return s.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lt::fuzz::EnterWorkDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const lt::fuzz::DescriptorWatch descriptors;
  lt::fuzz::PutFile(lt::common::kConfigFileName, lt::fuzz::Bytes(data, size));
  const std::vector<std::string> lines = lt::platform::ReadLines(lt::common::kConfigFileName);
  descriptors.Check();
  for (const std::string& line : lines) LT_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);

  try {
    const lt::common::DoorConfig c = lt::common::ParseDoorConfig(lines);
    LT_FUZZ_CHECK(lines.size() >= 11);
    for (const std::string* s : {&c.BbsName, &c.SysopName, &c.LogOption, &c.BbsType, &c.DropFileName,
                                 &c.PlainBulletinFile, &c.AnsiBulletinFile, &c.Comment, &c.NodeVariable,
                                 &c.NodeTableDir}) {
      LT_FUZZ_CHECK(Trimmed(*s) || s == &c.Comment);
    }
    LT_FUZZ_CHECK(c.Comment.size() <= lt::common::kCommentWidth);
    LT_FUZZ_CHECK(NoLowerCase(c.NodeVariable) && NoLowerCase(c.NodeTableDir));
    LT_FUZZ_CHECK(c.MultiNode == (lt::common::UpperCase(lt::common::TrimBlanks(lines[2])) == "Y"));
    LT_FUZZ_CHECK(c.LogWanted() == (lt::common::UpperCase(c.LogOption) == "LOG"));
  } catch (const lt::platform::BasicError& e) {
    LT_FUZZ_CHECK(e.code() == lt::platform::error_code::kInputPastEnd && lines.size() < 11);
  }

  try {
    const lt::common::GameSettings g = lt::common::ParseGameSettings(lines);
    LT_FUZZ_CHECK(lines.size() >= 13);
    LT_FUZZ_CHECK(g.AheadFromDay >= 1 && g.AheadFromDay <= 31);
    LT_FUZZ_CHECK(g.ExtraGamesPerDay >= -32768 && g.ExtraGamesPerDay <= 32767);
  } catch (const lt::platform::BasicError& e) {
    LT_FUZZ_CHECK(e.code() == lt::platform::error_code::kInputPastEnd && lines.size() < 13);
  }
  return 0;
}
