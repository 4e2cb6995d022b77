#include "league/month_draw.h"

#include "common/quote_file.h"
#include "platform/files/files.h"

namespace lt::league {

std::vector<common::QuoteRecord> DrawMonthPuzzles(const std::string& library, int days,
                                                  std::mt19937& random, const std::string& scratch,
                                                  const std::string& scratch_xxx) {
  std::string bytes;
  {
    const platform::File f = platform::File::Open(library, platform::OpenMode::kRead,
                                                  platform::Share::kRead);
    bytes = f.ReadAll();
  }
  bytes.resize(bytes.size() - bytes.size() % common::kQuoteRecordSize);
  std::vector<common::QuoteRecord> drawn;
  platform::WriteFileAtomic(scratch, bytes);
  try {
    common::ShuffleQuoteFile(scratch, scratch_xxx, random);
    const platform::File f = platform::File::Open(scratch, platform::OpenMode::kRead);
    const std::string shuffled = f.ReadAll();
    for (std::size_t at = 0; at + common::kQuoteRecordSize <= shuffled.size() &&
                             static_cast<int>(drawn.size()) < days;
         at += common::kQuoteRecordSize) {
      common::QuoteRecord r =
          common::DecodeQuoteRecord(std::string_view(shuffled).substr(at, common::kQuoteRecordSize));
      if (common::CheckQuoteRecord(r).empty()) drawn.push_back(std::move(r));
    }
  } catch (...) {
    if (platform::FileExists(scratch)) platform::RemoveFile(scratch);
    throw;
  }
  platform::RemoveFile(scratch);
  return drawn;
}

}  // namespace lt::league
