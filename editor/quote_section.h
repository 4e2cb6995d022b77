#pragma once
// LT_EDIT's quotations (LETRTIDE.QTS): the list of records (screen 81), one
// record solved and as the pool (screen 83), adding a typed quotation
// (screen 85), deleting, moving and re-scrambling a record, and checking the
// whole file. Every change is asked about first and written under the file's
// write lock (file_change.h) and the nodes' maintenance lock (the write lock
// on LETRTIDE.TMP), so no month's roll-over shuffles the file meanwhile; while
// a node holds that lock the change is refused.
//
// A missing file is an empty library: the first added quotation makes it. A
// record the game cannot play is marked with "!" in the list; a partial
// record at the end is reported on the state line.

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/system/waiter.h"
#include "sysopkit/field_editor.h"
#include "sysopkit/full_screen_console.h"

namespace lt::editor {

class QuoteSection {
 public:
  QuoteSection(sysopkit::FullScreenConsole& console, platform::Waiter& waiter);

  // Runs until Esc on the list.
  void Run();

 private:
  bool Load();
  void DrawList();
  std::string Line(int index) const;
  std::string RecordBytes(int number) const;
  // Draws a pool or grid of 96 cells on four rows from `top`, column 17.
  void DrawCells(int top, const std::string& cells, std::uint8_t letter_attr, bool pool);
  void View(int number);
  // The changes; true when the file was changed.
  bool Add();
  bool Delete(int number);
  bool Move(int number);
  bool Scramble(int number);
  void Check();
  bool Write(const std::function<std::optional<std::string>(const std::string&)>& change,
             const std::string& done, bool create = false);

  sysopkit::FullScreenConsole& console_;
  platform::Waiter& waiter_;
  sysopkit::FieldEditor editor_;
  std::mt19937 rng_;
  std::string bytes_;
  int count_ = 0;
  std::vector<bool> damaged_;  // per record: breaks what the game relies on
  std::string state_;
  std::string done_;
};

}  // namespace lt::editor
