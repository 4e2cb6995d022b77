#include "common/screen_library.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/files/basic_error.h"
#include "platform/files/little_endian.h"

namespace lt::common {

namespace {

using platform::BasicError;
namespace ec = platform::error_code;

std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(platform::GetLittleEndian(bytes, at, 4));
}

void PutU32(std::string& out, std::uint32_t value) { platform::PutLittleEndian(out, value, 4); }

// Leaves the readable flag to the caller, since it depends on the file size. The index bytes must
// reach to the end of this entry.
ScreenEntry DecodeEntry(std::string_view index, int number) {
  const std::size_t at = static_cast<std::size_t>(number - 1) * kScreenEntrySize;
  ScreenEntry entry;
  entry.number = number;
  entry.position = GetU32(index, at);
  entry.length = GetU32(index, at + 4);
  entry.name = std::string(index.substr(at + 8, kScreenNameSize));
  return entry;
}

// Whether an entry's text can be read: it starts at position 1 or later, is
// not absurdly long, lies inside the file and does not overlap the index
// entries up to its own.
bool TextReadable(const ScreenEntry& entry, std::uint64_t file_size) {
  if (entry.position == 0 || entry.length > kMaxScreenTextLength) return false;
  // The zero test above keeps this subtraction from wrapping. The sums are done in 64 bits, so a
  // large position plus length cannot wrap into range either. In a 15-byte file, position 11 with
  // length 5 just fits and length 6 does not.
  const std::uint64_t start = std::uint64_t{entry.position} - 1;
  if (start > file_size || start + entry.length > file_size) return false;
  // An empty text covers no bytes and so cannot overlap the index; entries of length 0 may point
  // anywhere up to the end of the file.
  if (entry.length > 0 && start < static_cast<std::uint64_t>(entry.number) * kScreenEntrySize) {
    return false;
  }
  return true;
}

// Where the index ends as far as entries 1..count-1 tell: the lowest start of
// a readable, non-empty text, or the end of the file.
std::uint64_t IndexEnd(const std::vector<ScreenEntry>& before, std::uint64_t file_size) {
  std::uint64_t end = file_size;
  for (const ScreenEntry& e : before) {
    // Unreadable and empty entries are passed over, because their positions do not show where a
    // real text begins.
    if (e.readable && e.length > 0) end = std::min<std::uint64_t>(end, std::uint64_t{e.position} - 1);
  }
  return end;
}

// Finds entry n given a way to read bytes at an offset. Throws 62 when the
// entry is beyond the index or its text is out of bounds.
template <typename ReadFn>
ScreenEntry LocateEntry(int n, std::uint64_t file_size, ReadFn read) {
  // The number is limited before it is turned into a size, and the size is held against the file
  // before the read, so a bad number leads to an error and not to an oversized read.
  if (n < 1 || n > kMaxScreenIndexEntries) {
    throw BasicError(ec::kInputPastEnd, "screen number outside the library's index");
  }
  const std::uint64_t entries_end = static_cast<std::uint64_t>(n) * kScreenEntrySize;
  if (entries_end > file_size) throw BasicError(ec::kInputPastEnd, "screen beyond the library's index");
  const std::string index = read(0, static_cast<std::size_t>(entries_end));
  std::vector<ScreenEntry> before;
  before.reserve(static_cast<std::size_t>(n - 1));
  for (int k = 1; k < n; ++k) {
    ScreenEntry e = DecodeEntry(index, k);
    e.readable = TextReadable(e, file_size);
    before.push_back(std::move(e));
  }
  // If an earlier entry's text starts before entry n ends, the bytes at n belong to that text and
  // must not be decoded as an entry. This is why the entries before n are decoded too.
  if (entries_end > IndexEnd(before, file_size)) {
    throw BasicError(ec::kInputPastEnd, "screen beyond the library's index");
  }
  ScreenEntry entry = DecodeEntry(index, n);
  entry.readable = TextReadable(entry, file_size);
  if (!entry.readable) throw BasicError(ec::kInputPastEnd, "screen text outside the library");
  return entry;
}

// Where LocateEntry throws for an unreadable text, this keeps the entry with its flag cleared, so
// one bad entry does not hide the rest.
template <typename ReadFn>
ScreenLibraryContents ReadContents(std::uint64_t file_size, ReadFn read) {
  ScreenLibraryContents out;
  out.file_size = file_size;
  // Entries are read one by one until the index ends (at the first text, or
  // at the end of the file); a text can never start inside its own entry, so
  // the end only moves down to places not yet reached.
  std::uint64_t end = file_size;
  for (int k = 1; k <= kMaxScreenIndexEntries; ++k) {
    const std::uint64_t entry_end = static_cast<std::uint64_t>(k) * kScreenEntrySize;
    if (entry_end > end) break;
    const std::string bytes = read(entry_end - kScreenEntrySize, kScreenEntrySize);
    ScreenEntry e;
    e.number = k;
    e.position = GetU32(bytes, 0);
    e.length = GetU32(bytes, 4);
    e.name = bytes.substr(8, kScreenNameSize);
    e.readable = TextReadable(e, file_size);
    // Lowering the end here is what stops the loop at the first text; it follows the same rule as
    // IndexEnd, so both paths agree on where the index stops.
    if (e.readable && e.length > 0) end = std::min<std::uint64_t>(end, std::uint64_t{e.position} - 1);
    out.entries.push_back(std::move(e));
  }
  for (const ScreenEntry& e : out.entries) {
    // One string is added per entry, empty for unreadable ones, so texts and entries share their
    // indexes. The flag is tested before the subtraction because an unreadable entry may have
    // position 0.
    out.texts.push_back(e.readable && e.length > 0 ? read(e.position - 1, e.length) : std::string());
  }
  return out;
}

}  // namespace

std::string ReadScreenText(std::string_view path, int n, platform::Share share) {
  platform::File file = platform::File::Open(path, platform::OpenMode::kRead, share);
  const std::uint64_t size = file.Size();
  auto read = [&file](std::uint64_t offset, std::size_t count) { return file.ReadExact(offset, count); };
  const ScreenEntry entry = LocateEntry(n, size, read);
  // An empty text needs no read, and its position may lie just past the last byte.
  std::string text = entry.length > 0 ? read(entry.position - 1, entry.length) : std::string();
  file.Close();
  return text;
}

std::string ScreenTextFromBytes(std::string_view library, int n) {
  auto read = [library](std::uint64_t offset, std::size_t count) {
    return std::string(library.substr(static_cast<std::size_t>(offset), count));
  };
  const ScreenEntry entry = LocateEntry(n, library.size(), read);
  // An empty text needs no special case here: substr accepts an offset equal to the size, and
  // LocateEntry has ruled out anything beyond it.
  return read(entry.position - 1, entry.length);
}

ScreenLibraryContents ReadScreenLibrary(std::string_view path, platform::Share share) {
  platform::File file = platform::File::Open(path, platform::OpenMode::kRead, share);
  auto read = [&file](std::uint64_t offset, std::size_t count) { return file.ReadExact(offset, count); };
  ScreenLibraryContents contents = ReadContents(file.Size(), read);
  file.Close();
  return contents;
}

ScreenLibraryContents ScreenLibraryFromBytes(std::string_view library) {
  auto read = [library](std::uint64_t offset, std::size_t count) {
    return std::string(library.substr(static_cast<std::size_t>(offset), count));
  };
  return ReadContents(library.size(), read);
}

// Checks the whole input before writing anything. Screens may come in any order; the map sorts
// them by number, and the texts are laid down in that order.
std::string BuildLibrary(const std::vector<ScreenEntryData>& screens) {
  // Holds pointers into the caller's vector, which stays unchanged during the call.
  std::map<int, const ScreenEntryData*> by_number;
  for (const ScreenEntryData& s : screens) {
    if (s.number < 1 || s.number > kMaxScreenNumber) {
      throw std::invalid_argument("screen number " + std::to_string(s.number) + " is outside 1.." +
                                  std::to_string(kMaxScreenNumber));
    }
    if (s.name.size() > kScreenNameSize) {
      throw std::invalid_argument("screen " + std::to_string(s.number) + ": name longer than 20 characters");
    }
    if (s.text.size() > kMaxScreenTextLength) {
      throw std::invalid_argument("screen " + std::to_string(s.number) + ": text longer than " +
                                  std::to_string(kMaxScreenTextLength) + " bytes");
    }
    if (!by_number.emplace(s.number, &s).second) {
      throw std::invalid_argument("screen " + std::to_string(s.number) + " given twice");
    }
  }
  // The highest number decides the index length, not the number of screens: screens 1 and 4 give
  // four entries, with 2 and 3 left blank.
  const int count = by_number.empty() ? 0 : by_number.rbegin()->first;
  std::string index;
  std::string texts;
  const std::uint64_t index_size = static_cast<std::uint64_t>(count) * kScreenEntrySize;
  for (int n = 1; n <= count; ++n) {
    const auto it = by_number.find(n);
    // The index size must be known before the first entry is written, since positions count from
    // the start of the file. With a 56-byte index and texts of 5 and 3 bytes, the positions are 57
    // and 62.
    const std::uint64_t position = index_size + texts.size() + 1;
    PutU32(index, static_cast<std::uint32_t>(position));
    // A gap still takes a full entry, or the later ones would shift to wrong numbers. Its position
    // is where the next text will start, and its zero length makes it read back as an empty
    // screen.
    if (it == by_number.end()) {
      PutU32(index, 0);
      index.append(kScreenNameSize, ' ');
      continue;
    }
    const ScreenEntryData& s = *it->second;
    PutU32(index, static_cast<std::uint32_t>(s.text.size()));
    index += s.name;
    index.append(kScreenNameSize - s.name.size(), ' ');
    texts += s.text;
  }
  return index + texts;
}

// Removes the padding that BuildLibrary adds. Leading and inner spaces stay, and a name of spaces
// alone becomes empty.
std::string TrimScreenName(std::string_view stored) {
  const std::size_t end = stored.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(stored.substr(0, end + 1));
}

}  // namespace lt::common
