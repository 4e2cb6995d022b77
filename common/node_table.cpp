#include "common/node_table.h"

#include <cmath>

#include "common/config_file.h"
#include "platform/files/basic_error.h"

namespace lt::common {

namespace {

constexpr std::size_t kPortAddressWidth = 4;
constexpr std::size_t kPortIrqWidth = 2;
constexpr std::size_t kDropDirectoryWidth = 40;
// Record numbers are BASIC long integers.
constexpr long kMaxRecordNumber = 2147483647L;

// Built once from the NodeRecord defaults, so changing a default changes both what short reads
// yield and what fills gaps.
const std::string& EmptyRecordBytes() {
  static const std::string kBytes = EncodeNodeRecord(NodeRecord{});
  return kBytes;
}

std::string Field(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

void CheckRecordNumber(long node) {
  if (node < 1 || node > kMaxRecordNumber) {
    throw platform::BasicError(kBadRecordNumber, std::string(kNodeTableName) +
                                                     ": bad record number " + std::to_string(node));
  }
}

// Needs a node of at least 1: 0 would wrap to a huge unsigned offset. Widening before the
// multiplication keeps large nodes from overflowing. Node 3 gives 92.
std::uint64_t RecordOffset(long node) {
  return static_cast<std::uint64_t>(node - 1) * kNodeRecordSize;
}

}  // namespace

NodeRecord DecodeNodeRecord(std::string_view bytes) {
  std::string full(bytes.substr(0, kNodeRecordSize));
  // The missing tail is taken from the same position in the empty record, so the five bytes
  // "03F84" still give PortIrq "4 ".
  if (full.size() < kNodeRecordSize) full += EmptyRecordBytes().substr(full.size());
  NodeRecord record;
  std::string_view view(full);
  record.PortAddress = std::string(view.substr(0, kPortAddressWidth));
  record.PortIrq = std::string(view.substr(kPortAddressWidth, kPortIrqWidth));
  record.DropDirectory =
      std::string(view.substr(kPortAddressWidth + kPortIrqWidth, kDropDirectoryWidth));
  return record;
}

std::string EncodeNodeRecord(const NodeRecord& record) {
  return Field(record.PortAddress, kPortAddressWidth) + Field(record.PortIrq, kPortIrqWidth) +
         Field(record.DropDirectory, kDropDirectoryWidth);
}

long NodeRecordNumber(std::string_view node_number) {
  double value = NumericValue(node_number);
  // Tested before rounding, because RoundNumber clamps: 3000000000 would otherwise select record
  // 2147483647 instead of giving 0, which CheckRecordNumber rejects.
  if (std::fabs(value) > static_cast<double>(kMaxRecordNumber)) return 0;
  return RoundNumber(value, -kMaxRecordNumber, kMaxRecordNumber);
}

NodeRecord ReadNodeRecord(std::string_view path, long node, platform::Share share) {
  CheckRecordNumber(node);
  // A table that is there is only read: the door's user may be allowed no
  // more than that. Only an absent one is opened for random access, which
  // makes it, empty.
  platform::File file;
  try {
    file = platform::File::Open(path, platform::OpenMode::kRead, share);
  } catch (const platform::BasicError& e) {
    // Any other failure, such as a refused open, must reach the caller rather than lead to a
    // second open that asks for more access.
    if (e.code() != platform::error_code::kFileNotFound) throw;
    file = platform::File::Open(path, platform::OpenMode::kReadWrite, share);
  }
  std::string bytes = file.ReadAt(RecordOffset(node), kNodeRecordSize);
  file.Close();
  return DecodeNodeRecord(bytes);
}

void WriteNodeRecord(std::string_view path, long node, const NodeRecord& record,
                     platform::Share share) {
  CheckRecordNumber(node);
  platform::File file = platform::File::Open(path, platform::OpenMode::kReadWrite, share);
  const std::uint64_t offset = RecordOffset(node);
  const std::uint64_t size = file.Size();
  if (size < offset) {
    // Fill from the end of the file up to the record with the bytes of empty
    // records, aligned to the record grid (a record cut short is completed).
    // Written in pieces of whole records so memory stays small.
    const std::string& empty = EmptyRecordBytes();
    std::string chunk;
    for (std::size_t i = 0; i < 1024; ++i) chunk += empty;
    std::uint64_t at = size;
    const std::size_t first = static_cast<std::size_t>(at % kNodeRecordSize);
    // With a size of 100, first is 8: the last 38 bytes of an empty record go to offset 100 and at
    // becomes 138, the start of record 4.
    if (first != 0) {
      file.WriteAt(at, std::string_view(empty).substr(first));
      at += kNodeRecordSize - first;
    }
    while (at < offset) {
      const std::uint64_t left = offset - at;
      // Both at and offset are now multiples of 46, so even a shorter last piece ends on a record
      // boundary.
      const std::size_t n = left < chunk.size() ? static_cast<std::size_t>(left) : chunk.size();
      file.WriteAt(at, std::string_view(chunk).substr(0, n));
      at += n;
    }
  }
  // A file that ends inside this very record needs no filling, since all 46 bytes are written
  // here.
  file.WriteAt(offset, EncodeNodeRecord(record));
  file.Close();
}

std::string NewNodeTable() {
  static const char* const kPorts[4][2] = {
      {"03F8", "4 "}, {"02F8", "3 "}, {"03E8", "4 "}, {"02E8", "3 "}};
  std::string table;
  table.reserve(kNewNodeTableRecords * kNodeRecordSize);
  for (long n = 1; n <= kNewNodeTableRecords; ++n) {
    NodeRecord record;
    if (n <= 4) {
      record.PortAddress = kPorts[n - 1][0];
      record.PortIrq = kPorts[n - 1][1];
    }
    table += EncodeNodeRecord(record);
  }
  return table;
}

unsigned long PortAddressValue(const NodeRecord& record) { return HexValue(record.PortAddress); }

int PortIrqValue(const NodeRecord& record) { return IntegerValue(record.PortIrq); }

// No separator is added between the two parts, so the stored directory must carry its own trailing
// one.
std::string DropFilePath(const NodeRecord& record, std::string_view drop_file_name) {
  return TrimBlanks(record.DropDirectory) + std::string(drop_file_name);
}

}  // namespace lt::common
