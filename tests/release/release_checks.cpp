// Checks of the release archives that scripts/release.sh wrote, run by
// scripts/test.sh after it (not part of ctest: they need the archives).
//
//   LT_RELEASE_DIST      the folder holding the archives (dist/)
//   LT_RELEASE_MACHINES  the machines whose archives to check ("x86_64 aarch64 armhf")
//   LT_BUILDROOT         the build root; its glibc for the ARM machines runs
//                        their programs under qemu-user (else /usr/<triplet>)
//
// Every archive: its file list, FILE_ID.DIZ, SHA256SUMS, the programs' machine
// and what they need of the C library, --version, and a FOSSIL visit on a
// pseudo-terminal in a door directory made from the archive alone (x86_64:
// played to the score; ARM under qemu-user: to the title). Then an upgrade:
// the archive unpacked over an older door directory.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/door_directory.h"
#include "tests/e2e/perfect_play.h"
#include "tests/e2e/visit_harness.h"
#include "tests/e2e/visit_steps.h"
#include "tests/support/tmux_session.h"

namespace lt::e2e {
namespace {

namespace fs = std::filesystem;

struct Machine {
  std::string name;       // as in the archive's name
  std::string triplet;    // the compiler's
  std::string qemu;       // empty: runs here
  int elf_machine;        // e_machine
  bool elf64;
};

const std::map<std::string, Machine>& Machines() {
  static const std::map<std::string, Machine> m = {
      {"x86_64", {"x86_64", "x86_64-linux-gnu", "", 62, true}},
      {"aarch64", {"aarch64", "aarch64-linux-gnu", "qemu-aarch64", 183, true}},
      {"armhf", {"armhf", "arm-linux-gnueabihf", "qemu-arm", 40, false}},
  };
  return m;
}

std::string Env(const char* name, const std::string& otherwise = "") {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : otherwise;
}

std::vector<std::string> MachinesToCheck() {
  std::vector<std::string> out;
  std::istringstream in(Env("LT_RELEASE_MACHINES", "x86_64"));
  for (std::string m; in >> m;) out.push_back(m);
  return out;
}

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Result {
  int status = -1;
  std::string out;
};

// Runs a shell command; its standard output (and error, with `err`).
Result Shell(const std::string& command, bool err = false) {
  Result r;
  FILE* pipe = ::popen((command + (err ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (pipe == nullptr) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
  const int st = ::pclose(pipe);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string ArchiveName(const std::string& machine) {
  return "lettertide-" LT_VERSION "-linux-" + machine + ".tar.gz";
}
std::string ArchivePath(const std::string& machine) {
  return Env("LT_RELEASE_DIST", std::string(LT_SOURCE_DIR) + "/dist") + "/" + ArchiveName(machine);
}

// "2.31" < "2.4"? No: compared number by number.
bool VersionAbove(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  for (;;) {
    long p = -1, q = -1;
    char dot;
    if (!(x >> p)) p = -1;
    if (!(y >> q)) q = -1;
    if (p < 0 && q < 0) return false;
    if (p != q) return p > q;
    x >> dot;
    y >> dot;
  }
}

// The newest GLIBC_ version a program asks for, from its version needs.
std::string GlibcFloor(const std::string& program) {
  std::string floor = "0";
  for (const std::string& line : Lines(Shell("readelf -W -V " + Quoted(program)).out)) {
    const std::size_t at = line.find("Name: GLIBC_");
    if (at == std::string::npos) continue;
    std::string v = line.substr(at + 12);
    v = v.substr(0, v.find_first_not_of("0123456789."));
    if (VersionAbove(v, floor)) floor = v;
  }
  return floor;
}

// The libraries of the C library (glibc) a program may need.
bool CLibraryPart(const std::string& name) {
  static const std::set<std::string> parts = {"libc.so.6", "libm.so.6", "libpthread.so.0", "libdl.so.2",
                                              "librt.so.1", "linux-vdso.so.1"};
  return parts.count(name) != 0 || fs::path(name).filename().string().rfind("ld-linux", 0) == 0;
}

class ReleaseArchive : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    machine_ = Machines().at(GetParam());
    archive_ = ArchivePath(machine_.name);
    ASSERT_TRUE(fs::exists(archive_)) << archive_ << " is missing: run scripts/release.sh " << machine_.name;
  }

  // Unpacks the archive into `dir` as a sysop does (tar xzf ... -C dir).
  void Unpack(const std::string& dir) const {
    const Result r = Shell("tar -xzf " + Quoted(archive_) + " -C " + Quoted(dir), true);
    ASSERT_EQ(r.status, 0) << r.out;
  }

  // A door directory made from the archive alone, laid out as README's first
  // install: unpacked, the starting data copied into place.
  void FirstInstall(DoorDirectory& dir) const {
    ASSERT_EQ(Shell("tar -xzf " + Quoted(archive_) + " -C " + Quoted(dir.path()) + " --strip-components=1").status,
              0);
    const Result r = Shell("cd " + Quoted(dir.path()) + " && cp -n starter/* .", true);
    ASSERT_EQ(r.status, 0) << r.out;
  }

  // The command that runs one of the archive's programs here.
  std::vector<std::string> Command(const std::string& program) const {
    if (machine_.qemu.empty()) return {program};
    const std::string root = Env("LT_BUILDROOT");
    std::string prefix = "/usr/" + machine_.triplet;
    if (!root.empty() && fs::exists(root + "/usr/" + machine_.triplet)) prefix = root + "/usr/" + machine_.triplet;
    return {"/usr/bin/" + machine_.qemu, "-L", prefix, program};
  }
  void NeedQemu() const {
    if (!machine_.qemu.empty() && !fs::exists("/usr/bin/" + machine_.qemu)) {
      GTEST_SKIP() << machine_.qemu << " is not installed (Debian's qemu-user)";
    }
  }

  Machine machine_;
  std::string archive_;
};

const std::vector<std::string> kPrograms = {"LETRTIDE", "LT_SETUP", "LT_EDIT", "LT_LEAGUE", "slbc", "quotes"};

TEST_P(ReleaseArchive, HoldsOneFolderWithTheProgramsDataSourcesAndDocuments) {
  std::set<std::string> expected = {"lettertide/", "lettertide/LETRTIDE.SLB", "lettertide/starter/",
                                    "lettertide/starter/LETRTIDE.QTS", "lettertide/starter/LETRTIDE.ANS",
                                    "lettertide/starter/LETRTIDE.ASC", "lettertide/sources/",
                                    "lettertide/sources/screens/", "lettertide/sources/screens/README.md",
                                    "lettertide/sources/quotes.txt", "lettertide/README.txt",
                                    "lettertide/FILE_ID.DIZ", "lettertide/SHA256SUMS"};
  for (const std::string& p : kPrograms) expected.insert("lettertide/" + p);
  for (const auto& e : fs::directory_iterator(std::string(LT_SOURCE_DIR) + "/data/screens")) {
    if (e.path().extension() == ".scr") expected.insert("lettertide/sources/screens/" + e.path().filename().string());
  }
  const Result list = Shell("tar -tzf " + Quoted(archive_));
  ASSERT_EQ(list.status, 0);
  const std::vector<std::string> lines = Lines(list.out);
  const std::set<std::string> got(lines.begin(), lines.end());
  EXPECT_EQ(got, expected);
  // Nothing a sysop or a visit writes may be in it at the top, where unpacking
  // would put it over the live file.
  for (const char* live : {"LETRTIDE.CFG", "DOORINFO.DAT", "LETRTIDE.DAT", "LETRTIDE.CHP", "LETRTIDE.QTS",
                           "LETRTIDE.ANS", "LETRTIDE.ASC"}) {
    EXPECT_EQ(got.count(std::string("lettertide/") + live), 0u) << live;
  }
}

TEST_P(ReleaseArchive, ProgramsAreForItsMachineAndNeedOnlyAnOldCLibrary) {
  DoorDirectory dir(DoorDirectory::Empty{});
  ASSERT_NO_FATAL_FAILURE(Unpack(dir.path()));
  for (const std::string& p : kPrograms) {
    const std::string path = dir.File("lettertide/" + p);
    SCOPED_TRACE(p);
    const std::string head = ReadFileBytes(path).substr(0, 52);
    ASSERT_EQ(head.size(), 52u);
    EXPECT_EQ(head.substr(0, 4), "\x7F" "ELF");
    EXPECT_EQ(head[4], machine_.elf64 ? 2 : 1);  // class
    EXPECT_EQ(static_cast<unsigned char>(head[18]) | static_cast<unsigned char>(head[19]) << 8,
              machine_.elf_machine);
    if (machine_.name == "armhf") {
      const unsigned flags = static_cast<unsigned char>(head[36]) | static_cast<unsigned char>(head[37]) << 8;
      EXPECT_NE(flags & 0x400u, 0u) << "not the hard-float ABI";
    }
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    // Only glibc's own libraries, and nothing newer than the build root's 2.31.
    const Result needed = Shell("readelf -W -d " + Quoted(path));
    ASSERT_EQ(needed.status, 0);
    int count = 0;
    for (const std::string& line : Lines(needed.out)) {
      const std::size_t at = line.find("Shared library: [");
      if (at == std::string::npos) continue;
      const std::string lib = line.substr(at + 17, line.find(']', at) - at - 17);
      EXPECT_TRUE(CLibraryPart(lib)) << lib;
      ++count;
    }
    EXPECT_GT(count, 0) << "not a dynamically linked program";
    const std::string floor = GlibcFloor(path);
    EXPECT_FALSE(VersionAbove(floor, "2.31")) << "needs GLIBC_" << floor;
    RecordProperty(p + "_glibc", floor);
  }
  // And as the loader here sees the door and the setup program.
  if (machine_.qemu.empty()) {
    for (const char* p : {"LETRTIDE", "LT_SETUP"}) {
      const Result ldd = Shell("ldd " + Quoted(dir.File(std::string("lettertide/") + p)));
      ASSERT_EQ(ldd.status, 0) << p;
      for (const std::string& line : Lines(ldd.out)) {
        std::istringstream in(line);
        std::string lib;
        in >> lib;
        EXPECT_TRUE(CLibraryPart(lib)) << p << ": " << line;
      }
    }
  }
}

TEST_P(ReleaseArchive, FileIdDizIsAtMostTenLinesOf45PlainAsciiCharacters) {
  DoorDirectory dir(DoorDirectory::Empty{});
  ASSERT_NO_FATAL_FAILURE(Unpack(dir.path()));
  const std::string diz = dir.Read("lettertide/FILE_ID.DIZ");
  const std::vector<std::string> lines = CrLfLines(diz);
  ASSERT_FALSE(lines.empty());
  EXPECT_LE(lines.size(), 10u);
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 45u) << line;
    for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(c) << " in: " << line;
  }
  EXPECT_EQ(lines[0], "Lettertide " LT_VERSION " for Linux " + machine_.name);
  EXPECT_NE(diz.find("DOOR32.SYS"), std::string::npos);
}

TEST_P(ReleaseArchive, ReadmeTxtIsTheSysopsPartOfTheReadmeAsPlainText) {
  DoorDirectory dir(DoorDirectory::Empty{});
  ASSERT_NO_FATAL_FAILURE(Unpack(dir.path()));
  const std::string text = dir.Read("lettertide/README.txt");
  for (const char* part : {"Keys\n====", "Install from a release\n======", "Recipes for boards\n-----",
                           "Troubleshooting", "cp -n starter/* .", "Changing the screens and the quotations"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part;
  }
  // Not the developer's parts, and no Markdown marks.
  for (const char* other : {"scripts/test.sh", "Fuzzing", "## ", "`", "**", "<!--"}) {
    EXPECT_EQ(text.find(other), std::string::npos) << other;
  }
}

TEST_P(ReleaseArchive, Sha256SumsListEveryOtherFileAndMatchIt) {
  DoorDirectory dir(DoorDirectory::Empty{});
  ASSERT_NO_FATAL_FAILURE(Unpack(dir.path()));
  const std::string folder = dir.File("lettertide");
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file()) files.insert(fs::relative(e.path(), folder).string());
  }
  files.erase("SHA256SUMS");
  std::set<std::string> listed;
  for (const std::string& line : Lines(dir.Read("lettertide/SHA256SUMS"))) {
    ASSERT_GT(line.size(), 66u) << line;
    listed.insert(line.substr(66));  // 64 hex digits, two blanks, the name
  }
  EXPECT_EQ(listed, files);
  const Result check = Shell("cd " + Quoted(folder) + " && sha256sum --strict -c SHA256SUMS", true);
  EXPECT_EQ(check.status, 0) << check.out;
}

TEST_P(ReleaseArchive, VersionNamesTheVersionAndTheMachine) {
  ASSERT_NO_FATAL_FAILURE(NeedQemu());
  DoorDirectory dir(DoorDirectory::Empty{});
  ASSERT_NO_FATAL_FAILURE(FirstInstall(dir));
  std::string command;
  for (const std::string& a : Command(dir.File("LETRTIDE"))) command += Quoted(a) + " ";
  const Result r = Shell("cd " + Quoted(dir.path()) + " && " + command + "--version </dev/null", true);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(LT_VERSION), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("linux-" + machine_.name), std::string::npos) << r.out;
  EXPECT_FALSE(dir.Has("LETRTIDE.LOG")) << "--version ran a visit";
}

TEST_P(ReleaseArchive, FossilVisitInADoorDirectoryMadeFromTheArchive) {
  ASSERT_NO_FATAL_FAILURE(NeedQemu());
  DoorDirectory dir(DoorDirectory::Empty{});
  ASSERT_NO_FATAL_FAILURE(FirstInstall(dir));
  dir.config.extra_games = "0";
  dir.WriteConfig();
  dir.WriteDoorSys("KIM TALLOW");
  std::vector<std::string> command = Command(dir.File("LETRTIDE"));
  DoorRun::Options options;
  options.program = command.front();
  options.args.assign(command.begin() + 1, command.end());
  options.args.push_back("FOSSIL");
  if (machine_.qemu.empty()) options.faketime = kMidMonth;  // a host library: not under qemu
  DoorRun run(dir.path(), options);
  ASSERT_TRUE(run.Started());
  if (!machine_.qemu.empty()) {
    // Under emulation: the start-up, the terminal's questions and the title.
    ASSERT_TRUE(run.WaitForText(kTitlePrompt, 23, 60)) << Screen(run);
    EXPECT_NE(run.Caller().DumpText().find("Lettertide"), std::string::npos) << Screen(run);
    return;
  }
  ASSERT_TRUE(ToMenu(run));
  ASSERT_TRUE(ToBoard(run));
  const int letters = LetterCellCount(dir.Puzzle(15));
  ASSERT_TRUE(PlayPerfect(run, dir, 15, kGameOver));
  ASSERT_TRUE(EndAtGameOver(run, false));
  const std::vector<common::PlayerRecord> players = dir.Players();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_EQ(players[0].MonthScore, 100 * letters + 1000);
  EXPECT_EQ(dir.LogLines().size(), 3u);
}

// The curses library inside the program reads the system's terminal database:
// LT_SETUP in a fresh door directory draws its form on a real terminal
// emulator (tmux) of the type xterm.
TEST_P(ReleaseArchive, SetupDrawsItsFormOnTheSystemsTerminalDatabase) {
  ASSERT_NO_FATAL_FAILURE(NeedQemu());
  if (!test::Tmux::Available()) GTEST_SKIP() << "tmux not installed";
  DoorDirectory dir(DoorDirectory::Empty{});
  ASSERT_NO_FATAL_FAILURE(FirstInstall(dir));
  std::string command = "env TERM=xterm";
  for (const std::string& a : Command(dir.File("LT_SETUP"))) command += " " + Quoted(a);
  WriteFileBytes(dir.File("setup.sh"), command + "\necho \"ended $?\"\nexec sleep 60\n");
  test::Tmux tmux("lt-release");
  ASSERT_EQ(tmux.Run("new-session -d -s setup -x 80 -y 25 -c " + Quoted(dir.path()) + " 'sh setup.sh'"), 0);
  std::string pane;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    pane = tmux.Output("capture-pane -p -t setup");
    if (pane.find("Lettertide Setup") != std::string::npos || pane.find("ended ") != std::string::npos) break;
    ::usleep(50000);
  }
  EXPECT_NE(pane.find("Lettertide Setup"), std::string::npos) << pane;
  EXPECT_NE(pane.find("Node table directory"), std::string::npos) << pane;
}

TEST_P(ReleaseArchive, UnpackedOverAnOlderDoorDirectoryKeepsEveryLiveFile) {
  DoorDirectory parent(DoorDirectory::Empty{});
  const std::string door = parent.File("lettertide");
  fs::create_directories(door);
  // An older install: old programs and screens, and a month of live files.
  std::map<std::string, std::string> live;
  for (const char* name : {"LETRTIDE.CFG", "DOORINFO.DAT", "LETRTIDE.DAT", "LETRTIDE.CHP", "LETRTIDE.QTS",
                           "LETRTIDE.ANS", "LETRTIDE.ASC", "LETRTIDE.LOG", "LETRTIDE.ERR", "LTBULL.TXT"}) {
    live[name] = std::string("the sysop's own ") + name + "\r\n";
    WriteFileBytes(door + "/" + name, live[name]);
  }
  WriteFileBytes(door + "/LETRTIDE", "an older door");
  WriteFileBytes(door + "/LETRTIDE.SLB", "older screens");
  ASSERT_NO_FATAL_FAILURE(Unpack(parent.path()));
  const Result r = Shell("cd " + Quoted(door) + " && cp -n starter/* .", true);
  EXPECT_EQ(r.status, 0) << r.out;
  for (const auto& [name, bytes] : live) EXPECT_EQ(ReadFileBytes(door + "/" + name), bytes) << name;
  // The programs and the screens are the new ones.
  EXPECT_EQ(ReadFileBytes(door + "/LETRTIDE").substr(0, 4), "\x7F" "ELF");
  EXPECT_NE(ReadFileBytes(door + "/LETRTIDE.SLB"), "older screens");
  EXPECT_EQ(ReadFileBytes(door + "/starter/LETRTIDE.QTS").size() % common::kQuoteRecordSize, 0u);
}

INSTANTIATE_TEST_SUITE_P(Machines, ReleaseArchive, ::testing::ValuesIn(MachinesToCheck()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
}  // namespace lt::e2e
