#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/as_nobody.h"

namespace lt::platform {
namespace {

namespace ec = error_code;

// A fresh directory per test, removed with everything in it afterwards.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/lt_files_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    const std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }

  std::string P(const std::string& name) const { return dir_ + "/" + name; }

  // Writes a file directly, bypassing the code under test.
  void Put(const std::string& name, const std::string& bytes) const {
    const int fd = ::open(P(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
  }
  std::string Get(const std::string& name) const {
    return File::Open(P(name), OpenMode::kRead).ReadAll();
  }
  void MakeDir(const std::string& name) const { ASSERT_EQ(::mkdir(P(name).c_str(), 0755), 0); }

  std::vector<std::string> List(const std::string& sub = "") const {
    std::vector<std::string> names;
    DIR* d = ::opendir(sub.empty() ? dir_.c_str() : P(sub).c_str());
    while (const dirent* e = ::readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string dir_;
};

// The BASIC code a call throws, or 0 when it does not throw.
int CodeOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const BasicError& e) {
    return e.code();
  }
  return 0;
}

// Runs `f` in a child process and returns the code it threw there (0 when
// none): the other node of a multi-node test.
int CodeInChild(const std::function<void()>& f) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int code = 99;
    try {
      code = CodeOf(f);
    } catch (...) {
    }
    ::_exit(code);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ErrnoToBasicTest, MapsErrnoOntoTheTrapsCodes) {
  struct Case {
    int err;
    bool missing_dir;
    int code;
  } cases[] = {
      {ENOENT, false, ec::kFileNotFound},
      {ENOENT, true, ec::kPathNotFound},
      {ENOTDIR, true, ec::kPathNotFound},
      {ENOTDIR, false, ec::kBadFileName},
      {EACCES, false, 70},
      {EPERM, false, 70},
      {EROFS, false, 70},
      {EAGAIN, false, 70},
      {EBUSY, false, 70},
      {ETXTBSY, false, 70},
      {ENAMETOOLONG, false, 64},
      {EINVAL, false, 64},
      {EISDIR, false, 64},
      {EIO, false, ec::kFileAccess},
      {ENOSPC, false, ec::kDiskFull},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrnoToBasic(c.err, c.missing_dir), c.code) << "errno " << c.err;
  }
  // 57 is the line's alone: no file error may print as a comm port failure.
  EXPECT_NE(ErrnoToBasic(EIO), ec::kDeviceIo);
}

TEST_F(FilesTest, FailuresCarryTheTrapsCodes) {
  Put("DATA.TXT", "abc");
  MakeDir("SUB");
  struct Case {
    const char* what;
    std::function<void()> call;
    int code;
  } cases[] = {
      {"missing file", [&] { File::Open(P("NONE.DAT"), OpenMode::kRead); }, 53},
      {"missing directory", [&] { File::Open(P("NODIR/X.DAT"), OpenMode::kRead); }, 76},
      {"missing directory on create", [&] { File::Open(P("NODIR/X.DAT"), OpenMode::kCreate); }, 76},
      {"file as directory", [&] { File::Open(P("DATA.TXT/X.DAT"), OpenMode::kRead); }, 76},
      {"empty name", [&] { File::Open("", OpenMode::kRead); }, 64},
      {"name with NUL", [&] { File::Open(P(std::string("DATA.TXT\0X", 10)), OpenMode::kRead); }, 64},
      {"name too long", [&] { File::Open(P(std::string(300, 'A')), OpenMode::kCreate); }, 64},
      {"directory read", [&] { File::Open(P("SUB"), OpenMode::kRead); }, 64},
      {"directory write", [&] { File::Open(P("SUB"), OpenMode::kReadWrite); }, 64},
      {"trailing slash", [&] { File::Open(P("SUB/"), OpenMode::kCreate); }, 64},
      {"create new over existing", [&] { File::Open(P("data.txt"), OpenMode::kCreateNew); }, 70},
      {"read past end", [&] { File::Open(P("DATA.TXT"), OpenMode::kRead).ReadExact(1, 3); }, 62},
      {"closed file",
       [&] {
         File f = File::Open(P("DATA.TXT"), OpenMode::kRead);
         f.Close();
         f.ReadAll();
       },
       ec::kBadFileNumber},
      {"remove missing", [&] { RemoveFile(P("NONE.DAT")); }, 53},
      {"remove in missing dir", [&] { RemoveFile(P("NODIR/NONE.DAT")); }, 76},
      {"rename missing", [&] { RenameFile(P("NONE.DAT"), P("B.DAT")); }, 53},
      {"rename into missing dir", [&] { RenameFile(P("DATA.TXT"), P("NODIR/B.DAT")); }, 76},
      {"atomic into missing dir", [&] { WriteFileAtomic(P("NODIR/B.DAT"), "x"); }, 76},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeOf(c.call), c.code) << c.what;
  }
  EXPECT_EQ(Get("DATA.TXT"), "abc");  // nothing above touched it
}

// Permission failures need a user whom the permissions bind: root passes every
// check, so under root (as in CI) the cases run in a child that has dropped to
// the user nobody, owning the files as an ordinary sysop would.
TEST_F(FilesTest, PermissionFailuresAreCode70ForAnOrdinaryUser) {
  Put("LOCKED.DAT", "x");
  Put("OPEN.DAT", "y");
  MakeDir("RO");
  const bool root = ::geteuid() == 0;
  constexpr uid_t kNobody = test::kNobodyUid;
  if (root) {
    for (const char* name : {"", "LOCKED.DAT", "OPEN.DAT", "RO"}) {
      ASSERT_EQ(::chown(P(name).c_str(), kNobody, kNobody), 0) << name;
    }
  }
  ASSERT_EQ(::chmod(P("LOCKED.DAT").c_str(), 0), 0);
  ASSERT_EQ(::chmod(P("RO").c_str(), 0555), 0);

  // 0 when every case holds, else the number of the first that does not.
  const auto check = [&]() -> int {
    if (CodeOf([&] { File::Open(P("LOCKED.DAT"), OpenMode::kRead); }) != 70) return 1;
    if (CodeOf([&] { File::Open(P("RO/NEW.DAT"), OpenMode::kCreate); }) != 70) return 2;
    if (CodeOf([&] { WriteFileAtomic(P("RO/NEW.DAT"), "z"); }) != 70) return 3;
    // The same user can still read what it may: the failures are the permissions'.
    if (File::Open(P("OPEN.DAT"), OpenMode::kRead).ReadAll() != "y") return 4;
    return 0;
  };
  EXPECT_EQ(test::RunAsNobody(check), 0) << "10-12: could not run as nobody; 1-4: the case that failed";
}

TEST_F(FilesTest, NamesAreFoundWhateverTheirCase) {
  Put("door.sys", "lower");
  MakeDir("NODE1");
  Put("NODE1/DOOR.SYS", "upper");

  EXPECT_EQ(File::Open(P("DOOR.SYS"), OpenMode::kRead).ReadAll(), "lower");
  EXPECT_EQ(File::Open(P("node1/door.sys"), OpenMode::kRead).ReadAll(), "upper");
  EXPECT_EQ(ResolvePath(P("Node1/Door.Sys")), P("NODE1/DOOR.SYS"));
  EXPECT_TRUE(FileExists(P("DOOR.SYS")));
  EXPECT_TRUE(FileExists(P("node1/Door.sys")));
  EXPECT_FALSE(FileExists(P("NODE1")));  // a directory is no file
  EXPECT_FALSE(FileExists(P("DORINFO1.DEF")));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(DirectoryExists(P("node1")));
  EXPECT_FALSE(DirectoryExists(P("DOOR.SYS")));
  EXPECT_FALSE(DirectoryExists(P("NODE2")));

  // Writing through another case writes the one file there is.
  File::Open(P("Door.Sys"), OpenMode::kCreate).Append("new");
  EXPECT_EQ(List(), (std::vector<std::string>{"NODE1", "door.sys"}));
  EXPECT_EQ(Get("door.sys"), "new");

  // A file that does not exist is created with exactly the name given, inside
  // the existing directory whatever case that was written in.
  File::Open(P("node1/LETRTIDE.DAT"), OpenMode::kReadWrite);
  EXPECT_EQ(List("NODE1"), (std::vector<std::string>{"DOOR.SYS", "LETRTIDE.DAT"}));

  // An exact match wins over a case variant.
  Put("DOOR.SYS", "exact");
  EXPECT_EQ(File::Open(P("DOOR.SYS"), OpenMode::kRead).ReadAll(), "exact");
  EXPECT_EQ(File::Open(P("door.sys"), OpenMode::kRead).ReadAll(), "new");
}

TEST_F(FilesTest, BackslashesAreDirectorySeparators) {
  MakeDir("BBS");
  MakeDir("BBS/NODE2");
  Put("BBS/NODE2/door.sys", "drop");
  EXPECT_EQ(File::Open(dir_ + "\\bbs\\node2\\DOOR.SYS", OpenMode::kRead).ReadAll(), "drop");
  WriteFileAtomic(dir_ + "\\BBS\\BULLET.ANS", "b");
  EXPECT_EQ(Get("BBS/BULLET.ANS"), "b");
  // A name that exists nowhere only has its slashes changed; a drive letter
  // is left as it is.
  EXPECT_EQ(ResolvePath("C:\\BBS\\Node1\\"), "C:/BBS/Node1/");
  EXPECT_EQ(ResolvePath(dir_ + "\\bbs\\NoSuch\\x.dat"), P("BBS/NoSuch/x.dat"));
}

TEST_F(FilesTest, RelativeNamesResolveInTheCurrentDirectory) {
  Put("letrtide.cfg", "cfg");
  char old[4096];
  ASSERT_NE(::getcwd(old, sizeof old), nullptr);
  ASSERT_EQ(::chdir(dir_.c_str()), 0);
  std::string got;
  const int code = CodeOf([&] { got = File::Open("LETRTIDE.CFG", OpenMode::kRead).ReadAll(); });
  const std::string resolved = ResolvePath(".\\LETRTIDE.CFG");
  ASSERT_EQ(::chdir(old), 0);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(got, "cfg");
  EXPECT_EQ(resolved, "./letrtide.cfg");
}

TEST_F(FilesTest, OpenModesReadWriteAppendAndRandomAccess) {
  // kCreate empties an existing file.
  Put("A.TXT", "old contents");
  {
    File f = File::Open(P("A.TXT"), OpenMode::kCreate);
    f.Append("one\r\n");
    f.Append("two\r\n");
  }
  EXPECT_EQ(Get("A.TXT"), "one\r\ntwo\r\n");

  // kAppend creates a missing file and adds to an existing one, even after a
  // positioned write.
  {
    File f = File::Open(P("LOG.TXT"), OpenMode::kAppend);
    f.Append("first\r\n");
  }
  {
    File f = File::Open(P("LOG.TXT"), OpenMode::kAppend);
    f.Append("second\r\n");
  }
  EXPECT_EQ(Get("LOG.TXT"), "first\r\nsecond\r\n");

  // kReadWrite creates an empty file; records past the end read as nothing and
  // writing beyond the end fills the gap with zero bytes.
  File r = File::Open(P("REC.DAT"), OpenMode::kReadWrite);
  EXPECT_TRUE(FileExists(P("REC.DAT")));
  EXPECT_EQ(r.Size(), 0u);
  EXPECT_EQ(r.ReadAt(81, 81), "");
  r.WriteAt(4, "BBBB");
  r.WriteAt(0, "AA");
  EXPECT_EQ(r.ReadAll(), std::string("AA\0\0BBBB", 8));
  EXPECT_EQ(r.Size(), 8u);
  EXPECT_EQ(r.ReadAt(6, 100), "BB");  // short at the end
  EXPECT_EQ(r.ReadExact(4, 4), "BBBB");
  EXPECT_EQ(r.ReadAt(1000, 5), "");
  r.WriteAt(2, "xx");
  EXPECT_EQ(r.ReadAll(), "AAxxBBBB");
  r.Truncate(3);
  EXPECT_EQ(r.ReadAll(), "AAx");
  r.Sync();
  r.Close();
  EXPECT_FALSE(r.IsOpen());
  // kReadWrite keeps what is there.
  EXPECT_EQ(File::Open(P("REC.DAT"), OpenMode::kReadWrite).ReadAll(), "AAx");

  // A large write arrives whole.
  const std::string big(3 * 1024 * 1024 + 17, 'q');
  File::Open(P("BIG.DAT"), OpenMode::kCreate).WriteAt(0, big);
  EXPECT_EQ(Get("BIG.DAT"), big);

  // An offset no file can reach is a bad record number, not a crash.
  EXPECT_EQ(CodeOf([&] { File::Open(P("REC.DAT"), OpenMode::kReadWrite).WriteAt(~0ull, "x"); }),
            ec::kBadRecordNumber);
}

TEST_F(FilesTest, MovedFileKeepsItsDescriptorAndLock) {
  Put("CHAMP.CHP", "c");
  File a = File::Open(P("CHAMP.CHP"), OpenMode::kReadWrite, Share::kWrite);
  File b = std::move(a);
  EXPECT_FALSE(a.IsOpen());
  EXPECT_TRUE(b.IsOpen());
  EXPECT_EQ(b.ReadAll(), "c");
  EXPECT_EQ(CodeOf([&] { File::Open(P("CHAMP.CHP"), OpenMode::kRead, Share::kRead); }), 70);
  b = File();
  EXPECT_EQ(CodeOf([&] { File::Open(P("CHAMP.CHP"), OpenMode::kRead, Share::kRead); }), 0);
}

TEST_F(FilesTest, LocksConflictBetweenNodes) {
  Put("LETRTIDE.DAT", "records");
  struct Case {
    OpenMode held_mode;
    Share held;
    OpenMode tried_mode;
    Share tried;
    int code;
  } cases[] = {
      {OpenMode::kRead, Share::kRead, OpenMode::kReadWrite, Share::kWrite, 70},
      {OpenMode::kReadWrite, Share::kWrite, OpenMode::kRead, Share::kRead, 70},
      {OpenMode::kReadWrite, Share::kWrite, OpenMode::kReadWrite, Share::kWrite, 70},
      {OpenMode::kRead, Share::kWrite, OpenMode::kAppend, Share::kWrite, 70},
      {OpenMode::kRead, Share::kRead, OpenMode::kRead, Share::kRead, 0},
      {OpenMode::kAppend, Share::kRead, OpenMode::kRead, Share::kRead, 0},
      {OpenMode::kReadWrite, Share::kWrite, OpenMode::kRead, Share::kNone, 0},
  };
  for (const Case& c : cases) {
    File held = File::Open(P("LETRTIDE.DAT"), c.held_mode, c.held);
    const auto attempt = [&] { File::Open(P("letrtide.dat"), c.tried_mode, c.tried); };
    // Another process (another node), and another File in this process: an
    // open-file-description lock conflicts with both.
    EXPECT_EQ(CodeInChild(attempt), c.code)
        << "child, held " << int(c.held) << " tried " << int(c.tried);
    EXPECT_EQ(CodeOf(attempt), c.code)
        << "same process, held " << int(c.held) << " tried " << int(c.tried);
  }
  // The lock ends with the File.
  EXPECT_EQ(
      CodeInChild([&] { File::Open(P("LETRTIDE.DAT"), OpenMode::kReadWrite, Share::kWrite); }), 0);
  EXPECT_EQ(Get("LETRTIDE.DAT"), "records");
}

TEST_F(FilesTest, LockedFileIsNotEmptiedByAFailedCreate) {
  Put("LETRTIDE.TMP", "Temp File For Multi-Node Maintenance.\r\n");
  File held = File::Open(P("LETRTIDE.TMP"), OpenMode::kRead, Share::kWrite);
  EXPECT_EQ(CodeInChild([&] { File::Open(P("LETRTIDE.TMP"), OpenMode::kCreate, Share::kRead); }),
            70);
  EXPECT_EQ(held.ReadAll(), "Temp File For Multi-Node Maintenance.\r\n");
}

// Another node deletes the file (and a new one takes its name) between this
// node's open and its lock: what this node writes must land in the file that
// has the name, not in the deleted one.
int g_replacements = 0;
void ReplaceOnce(const std::string& path) {
  if (g_replacements++ > 0) return;
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::close(fd);
}

TEST_F(FilesTest, LockIsTakenOnTheFileThatHasTheName) {
  for (const Share share : {Share::kRead, Share::kWrite}) {
    Put("LETRTIDE.DAT", "old month");
    g_replacements = 0;
    SetBeforeLockHookForTests(ReplaceOnce);
    File file = File::Open(P("LETRTIDE.DAT"), OpenMode::kReadWrite, share);
    SetBeforeLockHookForTests(nullptr);
    file.WriteAt(0, "saved");
    file.Close();
    EXPECT_EQ(g_replacements, 2);  // replaced before the first lock; the second open stands
    EXPECT_EQ(Get("LETRTIDE.DAT"), "saved");
  }
}

TEST_F(FilesTest, CreateNewIsExclusiveAcrossProcesses) {
  constexpr int kNodes = 8;
  std::vector<pid_t> pids;
  for (int i = 0; i < kNodes; ++i) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int code = CodeOf([&] {
        File::Open(P("LETRTIDE.TMP"), OpenMode::kCreateNew, Share::kRead)
            .Append("node " + std::to_string(i));
      });
      ::_exit(code);
    }
    pids.push_back(pid);
  }
  int created = 0;
  int refused = 0;
  for (pid_t pid : pids) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 0) ++created;
    if (WEXITSTATUS(status) == 70) ++refused;
  }
  EXPECT_EQ(created, 1);
  EXPECT_EQ(refused, kNodes - 1);
  EXPECT_EQ(Get("LETRTIDE.TMP").substr(0, 5), "node ");
}

TEST_F(FilesTest, AtomicWriteReplacesTargetAndLeavesNoTemporary) {
  Put("BULLET.TXT", "old bulletin");
  ::chmod(P("BULLET.TXT").c_str(), 0644);
  File reader = File::Open(P("BULLET.TXT"), OpenMode::kRead);

  WriteFileAtomic(P("bullet.txt"), "new bulletin\r\n");
  EXPECT_EQ(Get("BULLET.TXT"), "new bulletin\r\n");
  EXPECT_EQ(reader.ReadAll(), "old bulletin");  // a reader keeps the whole old file
  struct stat st {};
  ASSERT_EQ(::stat(P("BULLET.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);

  WriteFileAtomic(P("NEW.ANS"), "");
  EXPECT_EQ(List(), (std::vector<std::string>{"BULLET.TXT", "NEW.ANS"}));
  EXPECT_EQ(Get("NEW.ANS"), "");

  // A failed write (the target is a directory) throws and leaves nothing.
  MakeDir("SUB");
  EXPECT_EQ(CodeOf([&] { WriteFileAtomic(P("SUB"), "x"); }), 64);
  EXPECT_EQ(List(), (std::vector<std::string>{"BULLET.TXT", "NEW.ANS", "SUB"}));
}

// Temporaries of the same target left by a writer that died (nobody holds
// their lock) go with the next write; one a live writer holds stays, and so
// do the temporaries of other files.
TEST_F(FilesTest, AtomicWriteRemovesTemporariesLeftByADeadWriter) {
  Put("BULL.TXT", "old");
  Put(".BULL.TXT.~4242-1", "half a bul");
  Put(".BULL.TXT.~4242-2", "");
  Put(".BULL.TXT.~777-9", "being written");
  Put(".OTHER.TXT.~4242-1", "not ours");
  const int held = ::open(P(".BULL.TXT.~777-9").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);

  WriteFileAtomic(P("BULL.TXT"), "new");
  EXPECT_EQ(Get("BULL.TXT"), "new");
  EXPECT_EQ(List(), (std::vector<std::string>{".BULL.TXT.~777-9", ".OTHER.TXT.~4242-1", "BULL.TXT"}));
  ::close(held);
  WriteFileAtomicOrInPlace(P("BULL.TXT"), "newer");
  EXPECT_EQ(List(), (std::vector<std::string>{".OTHER.TXT.~4242-1", "BULL.TXT"}));
}

// A directory the user may not write, holding a file the user may: no
// temporary can be made, so the file is rewritten in place (and cut to its
// new length); the plain atomic write refuses with 70, and so does the
// fallback for a file that does not exist yet or is locked by another node.
TEST_F(FilesTest, AWriteWhereNoTemporaryCanBeMadeGoesInPlace) {
  MakeDir("DOOR");
  Put("DOOR/BULL.TXT", "the old bulletin, longer than the new");
  Put("DOOR/LOCKED.TXT", "locked");
  const bool root = ::geteuid() == 0;
  constexpr uid_t kNobody = test::kNobodyUid;
  if (root) {
    for (const char* name : {"", "DOOR", "DOOR/BULL.TXT", "DOOR/LOCKED.TXT"}) {
      ASSERT_EQ(::chown(P(name).c_str(), kNobody, kNobody), 0) << name;
    }
  }
  ASSERT_EQ(::chmod(P("DOOR").c_str(), 0555), 0);
  const int other = ::open(P("DOOR/LOCKED.TXT").c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);

  const auto check = [&]() -> int {
    if (CodeOf([&] { WriteFileAtomic(P("DOOR/BULL.TXT"), "x"); }) != 70) return 1;
    WriteFileAtomicOrInPlace(P("DOOR/BULL.TXT"), "new\r\n");
    if (Get("DOOR/BULL.TXT") != "new\r\n") return 2;
    if (CodeOf([&] { WriteFileAtomicOrInPlace(P("DOOR/NEW.TXT"), "x"); }) != 70) return 3;
    if (CodeOf([&] { WriteFileAtomicOrInPlace(P("DOOR/LOCKED.TXT"), "x"); }) != 70) return 4;
    return 0;
  };
  const int result = test::RunAsNobody(check);
  ::close(other);
  ::chmod(P("DOOR").c_str(), 0755);
  EXPECT_EQ(result, 0) << "10-12: could not run as nobody; 1-4: the case that failed";
  EXPECT_EQ(Get("DOOR/LOCKED.TXT"), "locked");
  EXPECT_EQ(List("DOOR"), (std::vector<std::string>{"BULL.TXT", "LOCKED.TXT"}));
}

TEST_F(FilesTest, AtomicWriteThroughASymlinkReplacesTheFileItPointsTo) {
  MakeDir("REAL");
  Put("REAL/BULL.TXT", "old");
  ASSERT_EQ(::symlink(P("REAL/BULL.TXT").c_str(), P("BULL.TXT").c_str()), 0);
  WriteFileAtomic(P("BULL.TXT"), "new");
  struct stat st {};
  ASSERT_EQ(::lstat(P("BULL.TXT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Get("REAL/BULL.TXT"), "new");
  EXPECT_EQ(List("REAL"), (std::vector<std::string>{"BULL.TXT"}));
}

TEST_F(FilesTest, RemoveAndRename) {
  Put("a.dat", "A");
  Put("B.DAT", "B");
  RenameFile(P("A.DAT"), P("b.dat"));  // replaces the one B.DAT there is
  EXPECT_EQ(List(), (std::vector<std::string>{"B.DAT"}));
  EXPECT_EQ(Get("B.DAT"), "A");
  RemoveFile(P("b.DAT"));
  EXPECT_EQ(List(), std::vector<std::string>{});
}

TEST(SplitLinesTest, AcceptsEveryLineEnd) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    V lines;
  } cases[] = {
      {"", V{}},
      {"one", V{"one"}},
      {"one\r\ntwo\r\n", V{"one", "two"}},
      {"one\ntwo", V{"one", "two"}},
      {"one\rtwo\r", V{"one", "two"}},
      {"a\r\n\r\nb", V{"a", "", "b"}},
      {"a\n\rb", V{"a", "", "b"}},  // LF then CR is two line ends
      {"\r\n", V{""}},
      {std::string("x\0y\n", 4), V{std::string("x\0y", 3)}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

TEST_F(FilesTest, ReadLinesOfADropFileWrittenWithLfOnly) {
  Put("door.sys", "COM1:\n38400\n8\n");
  EXPECT_EQ(ReadLines(P("DOOR.SYS"), Share::kRead),
            (std::vector<std::string>{"COM1:", "38400", "8"}));
}

}  // namespace
}  // namespace lt::platform
