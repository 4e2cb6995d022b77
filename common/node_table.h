#pragma once
// DOORINFO.DAT, the node table: the serial port and the drop-file directory of
// every BBS node. A random-access file of fixed 46-byte records without a
// header; record n (counting from 1) belongs to node n and lies at byte
// offset (n - 1) * 46. LT_SETUP creates it with 250 records.
//
//   offset  width  type                      field
//        0      4  text, hexadecimal digits  PortAddress   UART base address ("03F8"), or
//                                                          with FOSSIL the port number from 1
//                                                          ("0001"); "0000" means no port
//        4      2  text, decimal digits,     PortIrq       interrupt line ("4 ")
//                  left-aligned, blank-padded
//        6     40  text, blank-padded        DropDirectory directory of the node's drop file,
//                                                          ending in "\" (DOS style)
//
// All three fields are text of the PC character set; there are no binary
// numbers in the record. The fields are kept exactly as stored; the numeric
// readings below interpret them.

#include <string>
#include <string_view>

#include "platform/files/files.h"

namespace lt::common {

inline constexpr const char* kNodeTableName = "DOORINFO.DAT";
inline constexpr std::size_t kNodeRecordSize = 46;
inline constexpr long kNewNodeTableRecords = 250;
// BASIC's "bad record number": a record number below 1 (or not a number).
inline constexpr int kBadRecordNumber = 63;

struct NodeRecord {
  std::string PortAddress = "0000";                  // 4 characters
  std::string PortIrq = "0 ";                        // 2 characters
  std::string DropDirectory = std::string(40, ' ');  // 40 characters

  bool operator==(const NodeRecord&) const = default;
};

// The 46 bytes of one record, fields taken as stored. Fewer bytes (a record
// cut short at the end of the file) leave the missing part as in an empty
// record: PortAddress "0000", PortIrq "0 ", DropDirectory blank.
NodeRecord DecodeNodeRecord(std::string_view bytes);
// Each field blank-padded or cut to its width: always 46 bytes.
std::string EncodeNodeRecord(const NodeRecord& record);

// The record number that a node-number text selects: its numeric value
// (BASIC's VAL) rounded, 0 when it is not a number. Values beyond the range of
// a record number come back as 0 too, so they fail like a bad number.
long NodeRecordNumber(std::string_view node_number);

// Reads record `node` of the node table at `path` (DOS-style path, resolved by
// platform/files). A table that exists is opened for reading only (with a
// read lock under Share::kRead), so one the door may read but not write
// serves; an absent one is opened for random access, which creates it empty. A record beyond the end of the file reads as an
// empty record (no port, irq 0, blank directory). A node below 1 throws
// BasicError 63 (bad record number); file failures throw their own codes.
NodeRecord ReadNodeRecord(std::string_view path, long node,
                          platform::Share share = platform::Share::kNone);

// Writes one record in place. Writing past the end first fills the records in
// between with empty records, so the table never holds a gap of zero bytes.
// A node below 1 throws BasicError 63.
void WriteNodeRecord(std::string_view path, long node, const NodeRecord& record,
                     platform::Share share = platform::Share::kNone);

// The contents of a new table: 250 records, 1 to 4 the standard PC ports
// ("03F8"/"4 ", "02F8"/"3 ", "03E8"/"4 ", "02E8"/"3 "), the rest "0000"/"0 ",
// every directory 40 blanks.
std::string NewNodeTable();

// PortAddress read as a hexadecimal number (VAL("&H" + PortAddress)).
unsigned long PortAddressValue(const NodeRecord& record);
// PortIrq read as a decimal number, rounded (0 when it is no number).
int PortIrqValue(const NodeRecord& record);

// Where the node's drop file is: DropDirectory trimmed, followed by the
// configured drop-file name. An empty directory leaves the name alone, so the
// file is looked for in the current directory.
std::string DropFilePath(const NodeRecord& record, std::string_view drop_file_name);

}  // namespace lt::common
