// Fuzz target: the BBS drop file as start-up reads it. The fuzzer's bytes are
// the drop file; each input is read under every layout, named by the
// configuration or given on the command line (-D), with and without the ALIAS
// command word, by the door's own start-up step (the file read in pieces, the
// lines taken, the node number looked for, the layout applied). Invariants: start-up ends
// normally or through the door's error trap, never otherwise; what it takes
// from the file is what the layout gives for the whole file's lines; and at
// most 60 lines, none holding a line end, are ever taken.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/config_file.h"
#include "doorkit/drop_file.h"
#include "doorkit/program_end.h"
#include "fuzz/fuzz_support.h"
#include "platform/files/basic_error.h"
#include "tests/support/test_door.h"

namespace {

struct Layout {
  const char* base;       // the door's base name: its configuration is base + ".CFG"
  const char* drop_name;  // the drop file the configuration names
};

constexpr Layout kLayouts[] = {
    {"CALLINFO", "CALLINFO.BBS"}, {"SFDOORS", "SFDOORS.DAT"}, {"DOORSYS", "DOOR.SYS"},
    {"CHAIN", "CHAIN.TXT"},       {"DORINFO", "DORINFO1.DEF"}, {"DOOR32", "DOOR32.SYS"},
};

std::string Config(const char* drop_name) {
  const char* lines[] = {"Fuzz Board", "Sys Op", "N", "NOLOG", "Generic", drop_name, "",
                         "",           "",       "",  "",      "0",       "31"};
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

void ReadUnder(const Layout& layout, std::string_view bytes, bool alias, bool named_on_command_line) {
  lt::test::TestDoor t;
  t.door.BaseName = layout.base;
  if (named_on_command_line) t.door.Arguments = {"-D", layout.drop_name};
  if (alias) t.door.Arguments.push_back("ALIAS");
  bool finished = false;
  try {
    t.door.ParaInitialize();
    finished = true;
  } catch (const lt::doorkit::ProgramEnd&) {
    // The error trap ended the visit: a designed way out.
  } catch (const lt::platform::BasicError&) {
    // A run-time error the error trap would report (the DORINFO speed line).
  }

  const std::vector<std::string> lines = lt::doorkit::TakeDropLines(bytes);
  LT_FUZZ_CHECK(lines.size() <= lt::doorkit::kMaxDropLines);
  for (const std::string& line : lines) {
    LT_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
  }
  if (!finished) return;
  const lt::doorkit::DropInfo info = lt::doorkit::ReadDropFile(layout.drop_name, lines, alias);
  LT_FUZZ_CHECK(info.recognised);
  LT_FUZZ_CHECK(info.fault.empty());
  LT_FUZZ_CHECK(!info.speed_line_failed);
  LT_FUZZ_CHECK(t.door.Caller.UserName ==
                lt::common::UpperCase(lt::common::TrimBlanks(info.caller.UserName)));
  LT_FUZZ_CHECK(t.door.DisplayMode == info.DisplayMode);
  LT_FUZZ_CHECK((t.door.LocalMode == -1) == info.LocalMode);
  LT_FUZZ_CHECK(t.door.Caller.ConnectSpeed == info.caller.ConnectSpeed);
  LT_FUZZ_CHECK(t.door.Line.LineCommType == info.line.LineCommType);
  LT_FUZZ_CHECK(t.door.Line.LineDescriptor == info.line.LineDescriptor);
  // A line handed over by number is a serial device or a socket, and only
  // for a caller who is not at the local console.
  LT_FUZZ_CHECK(info.line.LineDescriptor < 0 ? info.line.LineCommType == 0
                                        : (info.line.LineCommType == 1 || info.line.LineCommType == 2) && !info.LocalMode);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lt::fuzz::EnterWorkDir();
  for (const Layout& layout : kLayouts) {
    lt::fuzz::PutFile(std::string(layout.base) + ".CFG", Config(layout.drop_name));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = lt::fuzz::Bytes(data, size);
  const lt::fuzz::DescriptorWatch descriptors;
  for (const Layout& layout : kLayouts) {
    lt::fuzz::PutFile(layout.drop_name, bytes);
    for (const bool alias : {false, true}) {
      for (const bool named : {false, true}) ReadUnder(layout, bytes, alias, named);
    }
  }
  descriptors.Check();
  return 0;
}
