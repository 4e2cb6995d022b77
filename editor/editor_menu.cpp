// The menu and the program's run.

#include "editor/editor_menu.h"

#include <exception>
#include <string>

#include "common/champion_record.h"
#include "common/player_record.h"
#include "common/quote_record.h"
#include "editor/caller_section.h"
#include "editor/champion_section.h"
#include "editor/data_files.h"
#include "editor/edit_screens.h"
#include "editor/file_change.h"
#include "editor/quote_section.h"
#include "platform/files/files.h"
#include "sysopkit/full_screen_console.h"
#include "sysopkit/keys.h"

namespace lt::editor {

namespace {

// RunEditor draws the menu, reads a key and runs the chosen section until it returns, then starts
// over, so the file states are read again after each visit. The sections are built for one visit
// and share only the console and the waiter. Esc returns normally, while a SetupEnd thrown at any
// depth ends the loop and brings its keep_screen flag along.
constexpr int kStateColumn = 62;
constexpr std::uint8_t kState = 0x0B;
constexpr std::uint8_t kTrouble = 0x0C;

// A data file's state in at most 17 characters.
struct FileState {
  std::string text;
  bool trouble = false;
};

FileState StateOf(const char* path, std::size_t record_size, const char* noun,
                  platform::Waiter& waiter) {
  const FileRead read = ReadWholeFile(path, waiter);
  switch (read.status) {
    case FileRead::Status::kMissing:
      // A month nobody has played yet has no player file.
      return {record_size == common::kPlayerRecordSize ? "none yet" : "not found",
              record_size != common::kPlayerRecordSize};
    case FileRead::Status::kInUse:
      // Not marked as trouble: another node's lock is expected to pass.
      return {"in use", false};
    case FileRead::Status::kFailed:
      return {"cannot be read", true};
    case FileRead::Status::kRead:
      break;
  }
  const std::size_t n = read.bytes.size() / record_size;
  // An empty player or quote file divides evenly and counts as 0 records, but an empty champion
  // file is damaged, since its first record must be there. With records of 90 bytes, 180 bytes are
  // present and 91 are damaged.
  if (read.bytes.size() % record_size != 0 || (record_size == common::kChampionRecordSize && n == 0)) {
    return {"damaged", true};
  }
  if (noun == nullptr) return {"present", false};
  return {std::to_string(n) + " " + noun, false};
}

void DrawMenu(sysopkit::FullScreenConsole& console, platform::Waiter& waiter) {
  console.ShowScreen(screen::kEditMenu, true);
  console.screen().ShowCursor(false);
  const FileState states[3] = {
      StateOf(kQuoteFile, common::kQuoteRecordSize, "records", waiter),
      StateOf(kPlayerFile, common::kPlayerRecordSize, "callers", waiter),
      StateOf(kChampionFile, common::kChampionRecordSize, nullptr, waiter),
  };
  for (int i = 0; i < 3; ++i) {
    std::string text = states[i].text;
    text.resize(17, ' ');
    console.PrintAt(5 + 2 * i, kStateColumn, text, states[i].trouble ? kTrouble : kState);
  }
}

}  // namespace

EditorOutcome RunEditor(platform::Machine& machine) {
  // Hidden copies of a save an earlier run did not live to finish go now,
  // not at the next save of that same file.
  for (const char* file : {kQuoteFile, kPlayerFile, kChampionFile}) platform::RemoveAbandonedTemporariesOf(file);
  sysopkit::FullScreenConsole console(machine);
  try {
    for (;;) {
      DrawMenu(console, machine.waiter);
      int k = console.ReadKey();
      if (k >= 'a' && k <= 'z') k -= 32;
      if (k == sysopkit::key::kEsc) {
        console.ClearScreen();
        return {};
      }
      if (k == 'Q') QuoteSection(console, machine.waiter).Run();
      if (k == 'C') CallerSection(console, machine.waiter).Run();
      if (k == 'H') ChampionSection(console, machine.waiter).Run();
    }
  } catch (const sysopkit::ProgramEnd& end) {
    return {end.keep_screen};
  } catch (const std::exception&) {
    // Anything unforeseen ends the program at once; every change already
    // written is whole.
  }
  return {};
}

}  // namespace lt::editor
