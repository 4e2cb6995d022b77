#include "common/node_table.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "tests/support/as_nobody.h"

namespace lt::common {
namespace {

namespace fs = std::filesystem;

class NodeTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs this writable string, which afterwards
    // holds the real directory name.
    std::string pattern = (fs::temp_directory_path() / "lt_node_table_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / kNodeTableName).string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Store(const std::string& bytes) {
    platform::File::Open(path_, platform::OpenMode::kCreate).WriteAt(0, bytes);
  }
  std::string Stored() const {
    return platform::File::Open(path_, platform::OpenMode::kRead).ReadAll();
  }
  // Returns 0 when the read succeeds, so a test can compare the outcome with a code directly.
  int ReadError(long node) {
    try {
      (void)ReadNodeRecord(path_, node);
    } catch (const platform::BasicError& e) {
      return e.code();
    }
    return 0;
  }

  fs::path dir_;
  std::string path_;
};

// What a record decodes to when none of its bytes exist: address 0 and IRQ 0, which means no port,
// and a blank directory.
const NodeRecord kEmpty{"0000", "0 ", std::string(40, ' ')};

TEST_F(NodeTableTest, NewTableHoldsTheStandardPorts) {
  const std::string table = NewNodeTable();
  ASSERT_EQ(table.size(), 250u * 46u);
  EXPECT_EQ(table.substr(0, 46), "03F84 " + std::string(40, ' '));
  // Three records in, so this is node 4; the last record checked, 249 in, is node 250.
  EXPECT_EQ(table.substr(46 * 3, 46), "02E83 " + std::string(40, ' '));
  EXPECT_EQ(table.substr(46 * 249, 46), "00000 " + std::string(40, ' '));

  Store(table);
  struct Case {
    long node;
    unsigned long address;
    int irq;
  };
  for (const Case& k : {Case{1, 0x3F8, 4}, Case{2, 0x2F8, 3}, Case{3, 0x3E8, 4}, Case{4, 0x2E8, 3},
                        Case{7, 0, 0}, Case{250, 0, 0}}) {
    NodeRecord r = ReadNodeRecord(path_, k.node);
    EXPECT_EQ(PortAddressValue(r), k.address) << "node " << k.node;
    EXPECT_EQ(PortIrqValue(r), k.irq) << "node " << k.node;
    EXPECT_EQ(DropFilePath(r, "DOOR.SYS"), "DOOR.SYS");
  }
}

TEST_F(NodeTableTest, AbsentTableIsCreatedEmptyAndReadsAsNoPort) {
  ASSERT_FALSE(fs::exists(path_));
  // The read itself creates the missing file but puts no record in it, hence the length of 0
  // below.
  EXPECT_EQ(ReadNodeRecord(path_, 1), kEmpty);
  EXPECT_TRUE(fs::exists(path_));
  EXPECT_EQ(fs::file_size(path_), 0u);
}

TEST_F(NodeTableTest, RecordsBeyondTheEndReadAsEmpty) {
  // Two whole records and four bytes of a third.
  Store("03F84 C:\\BBS\\NODE1\\" + std::string(27, ' ') + "02F83 " + std::string(40, ' ') + "02E8");
  NodeRecord first = ReadNodeRecord(path_, 1);
  EXPECT_EQ(first.DropDirectory, "C:\\BBS\\NODE1\\" + std::string(27, ' '));
  EXPECT_EQ(DropFilePath(first, "DOOR.SYS"), "C:\\BBS\\NODE1\\DOOR.SYS");
  // The four bytes present supply the address; the fields that were cut off take their empty
  // values.
  EXPECT_EQ(ReadNodeRecord(path_, 3), (NodeRecord{"02E8", "0 ", std::string(40, ' ')}));
  EXPECT_EQ(ReadNodeRecord(path_, 4), kEmpty);
  // The offset would be about 98.8 thousand million, far beyond 32 bits, so it has to be computed
  // in a wider type.
  EXPECT_EQ(ReadNodeRecord(path_, 2147483647L), kEmpty);
  EXPECT_EQ(fs::file_size(path_), 96u);  // reading never grows the table
}

// The sysop's table, which the door's user may read but not write, is read
// (also under a node's read lock); the table is left as it was. Root passes
// every permission check, so under root the reads run in a child that has
// dropped to the user nobody.
TEST_F(NodeTableTest, TableTheDoorMayOnlyReadIsRead) {
  std::string table = NewNodeTable();
  // Node 2 gets a directory of its own, so that the first read proves the file's content was used
  // and not an empty record.
  table.replace(46, 46, EncodeNodeRecord(NodeRecord{"0001", "0 ", "/BBS/NODE2/"}));
  Store(table);
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  // mkdtemp makes the directory accessible to its owner alone; without this the user nobody could
  // not reach the table at all.
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  // 0 when every read holds, else the number of the first that does not.
  const auto check = [&]() -> int {
    if (ReadNodeRecord(path_, 2).DropDirectory != "/BBS/NODE2/" + std::string(29, ' ')) return 1;
    if (PortAddressValue(ReadNodeRecord(path_, 1, platform::Share::kRead)) != 0x3F8) return 2;
    // Node 300 lies past the 250 stored records and must read as empty without an attempt to
    // extend the file.
    if (ReadNodeRecord(path_, 300, platform::Share::kRead) != kEmpty) return 3;
    return 0;
  };
  EXPECT_EQ(test::RunAsNobody(check), 0) << "10-12: could not run as nobody; 1-3: the read that failed";
  EXPECT_EQ(Stored(), table);
}

TEST_F(NodeTableTest, BadRecordNumbersFail) {
  Store(NewNodeTable());
  EXPECT_EQ(ReadError(0), kBadRecordNumber);
  EXPECT_EQ(ReadError(-3), kBadRecordNumber);
  struct Case {
    const char* text;
    long record;
  };
  // Text becomes a number as in the configuration, halves going to the even neighbour (2.5 to 2,
  // 3.5 to 4). Text without a number and values too large both give 0, which ReadNodeRecord then
  // refuses.
  for (const Case& k :
       {Case{"1", 1}, Case{" 7 ", 7}, Case{"2.5", 2}, Case{"3.5", 4}, Case{"12abc", 12},
        Case{"", 0}, Case{"abc", 0}, Case{"-2", -2}, Case{"1E30", 0}, Case{"99999999999", 0}}) {
    EXPECT_EQ(NodeRecordNumber(k.text), k.record) << "\"" << k.text << "\"";
  }
  EXPECT_EQ(ReadError(NodeRecordNumber("node")), kBadRecordNumber);
  EXPECT_EQ(ReadError(NodeRecordNumber("1E30")), kBadRecordNumber);
}

TEST_F(NodeTableTest, WritesOneRecordInPlace) {
  Store(NewNodeTable());
  const NodeRecord node2{"0001", "5 ", "C:\\WC30\\WCWORK\\NODE2\\"};
  WriteNodeRecord(path_, 2, node2);

  std::string expected = NewNodeTable();
  // Node 2 covers bytes 46 to 91: six for the port, 21 of path and 19 blanks. Comparing the entire
  // file shows that its neighbours stayed as they were.
  expected.replace(46, 46, "00015 C:\\WC30\\WCWORK\\NODE2\\" + std::string(19, ' '));
  EXPECT_EQ(Stored(), expected);
  EXPECT_EQ(ReadNodeRecord(path_, 2).DropDirectory,
            "C:\\WC30\\WCWORK\\NODE2\\" + std::string(19, ' '));
  EXPECT_EQ(PortAddressValue(ReadNodeRecord(path_, 2)), 1u);
}

TEST_F(NodeTableTest, WritingPastTheEndFillsTheGapWithEmptyRecords) {
  Store("03F84 " + std::string(40, ' ') + "02F8");  // one record and a cut one
  // The file holds 50 bytes and node 4 starts at byte 138. The cut record 2 keeps its address 02F8
  // and is completed with an empty IRQ and directory, record 3 is written as empty, and the file
  // ends at 184 bytes.
  WriteNodeRecord(path_, 4, NodeRecord{"02E8", "3 ", "D:\\DROP\\"});
  const std::string blank(40, ' ');
  EXPECT_EQ(Stored(), "03F84 " + blank + "02F80 " + blank + "00000 " + blank + "02E83 D:\\DROP\\" +
                          std::string(32, ' '));
  EXPECT_THROW(WriteNodeRecord(path_, 0, kEmpty), platform::BasicError);
}

TEST(NodeRecord, FieldsArePaddedOrCutToTheirWidths) {
  // Each field is fitted to its own width before joining, so one that is too long cannot shift the
  // next: "3F8" gains a blank, "12345" is cut to "12" and the directory to 40 characters.
  NodeRecord r{"3F8", "12345", std::string(45, 'D')};
  EXPECT_EQ(EncodeNodeRecord(r), "3F8 12" + std::string(40, 'D'));
  EXPECT_EQ(DecodeNodeRecord(EncodeNodeRecord(r)),
            (NodeRecord{"3F8 ", "12", std::string(40, 'D')}));
  EXPECT_EQ(DecodeNodeRecord(""), kEmpty);
  // Odd bytes are kept and read as no number.
  NodeRecord odd = DecodeNodeRecord(std::string("\0\xff\x1a!"
                                                "ab",
                                                6) +
                                    std::string(40, '\0'));
  EXPECT_EQ(PortAddressValue(odd), 0u);
  EXPECT_EQ(PortIrqValue(odd), 0);
  EXPECT_EQ(odd.DropDirectory, std::string(40, '\0'));
}

}  // namespace
}  // namespace lt::common
