// Fuzz target: the node table DOORINFO.DAT. The fuzzer's bytes are the file.
// Invariants: every record read from the file is the stored 46 bytes, and
// encoding it again gives those bytes back; a record past the end reads as an
// empty one; writing one record changes that record and nothing else, and
// reads back as written; the numeric readings of the fields never fail.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/node_table.h"
#include "fuzz/fuzz_support.h"
#include "platform/files/basic_error.h"

using lt::common::kNodeRecordSize;
using lt::common::NodeRecord;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lt::fuzz::EnterWorkDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = lt::fuzz::Bytes(data, size);
  const lt::fuzz::DescriptorWatch descriptors;
  const std::string path = lt::common::kNodeTableName;
  lt::fuzz::PutFile(path, bytes);

  const long records = static_cast<long>(size / kNodeRecordSize);
  for (long node = 1; node <= records + 1; ++node) {
    const NodeRecord r = lt::common::ReadNodeRecord(path, node);
    const std::size_t at = static_cast<std::size_t>(node - 1) * kNodeRecordSize;
    const std::string_view stored = bytes.substr(at < size ? at : size, kNodeRecordSize);
    LT_FUZZ_CHECK(r == lt::common::DecodeNodeRecord(stored));
    if (stored.size() == kNodeRecordSize) {
      LT_FUZZ_CHECK(lt::common::EncodeNodeRecord(r) == stored);
    } else if (stored.empty()) {
      LT_FUZZ_CHECK(r == NodeRecord{});
    }
    (void)lt::common::PortAddressValue(r);
    (void)lt::common::PortIrqValue(r);
    const std::string drop = lt::common::DropFilePath(r, "DOOR.SYS");
    LT_FUZZ_CHECK(drop.size() >= 8 && drop.compare(drop.size() - 8, 8, "DOOR.SYS") == 0);
  }

  // The file's first bytes as a node number text: below 1 is a bad record
  // number. Then a write near the end of the file (so that it stays small).
  const long number = lt::common::NodeRecordNumber(bytes.substr(0, 8));
  if (number < 1) {
    try {
      (void)lt::common::ReadNodeRecord(path, number);
      LT_FUZZ_CHECK(!"a node number below 1 was read");
    } catch (const lt::platform::BasicError& e) {
      LT_FUZZ_CHECK(e.code() == lt::common::kBadRecordNumber);
    }
  }
  const long node = records == 0 ? 1 : 1 + static_cast<long>(data[0]) % (records + 2);
  NodeRecord written;
  written.PortAddress = std::string(bytes.substr(0, 4));
  written.PortIrq = "7";
  written.DropDirectory = std::string(bytes.substr(size > 10 ? 10 : size, 40));
  lt::common::WriteNodeRecord(path, node, written);
  const std::string after = lt::fuzz::GetFile(path);
  const std::size_t at = static_cast<std::size_t>(node - 1) * kNodeRecordSize;
  LT_FUZZ_CHECK(after.size() >= at + kNodeRecordSize);
  LT_FUZZ_CHECK(after.compare(at, kNodeRecordSize, lt::common::EncodeNodeRecord(written)) == 0);
  LT_FUZZ_CHECK(after.compare(0, at < size ? at : size, bytes.substr(0, at)) == 0);
  if (at + kNodeRecordSize < size) {
    LT_FUZZ_CHECK(after.substr(at + kNodeRecordSize) == bytes.substr(at + kNodeRecordSize));
  }
  LT_FUZZ_CHECK(lt::common::ReadNodeRecord(path, node) ==
                lt::common::DecodeNodeRecord(lt::common::EncodeNodeRecord(written)));
  descriptors.Check();
  return 0;
}
