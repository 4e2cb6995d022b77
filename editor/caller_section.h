#pragma once
// LT_EDIT's callers of the month (LETRTIDE.DAT): the list in score-board
// order (screen 87), one record with its day map (screen 89), and the changes
// of caller_records.h, each asked about first and written under the file's
// write lock (file_change.h).
//
// A missing file is an empty month. A partial record at the end of the file is
// reported on the state line and left as it is.

#include <string>
#include <vector>

#include "editor/file_change.h"
#include "platform/system/waiter.h"
#include "sysopkit/field_editor.h"
#include "sysopkit/full_screen_console.h"

namespace lt::editor {

class CallerSection {
 public:
  CallerSection(sysopkit::FullScreenConsole& console, platform::Waiter& waiter)
      : console_(console), waiter_(waiter), editor_(console) {}

  // Runs until Esc on the list.
  void Run();

 private:
  // Reads the file; false when it could not be read (the sysop has been told).
  bool Load();
  void DrawList();
  std::string Line(int index) const;
  // The view of ranked entry `index`; returns when the sysop goes back.
  void View(int index);
  void DrawView(int index);
  // The changes; true when the file was changed.
  bool Delete(int index);
  bool Rename(int index);
  bool ResetScore(int index);
  // Tells the outcome of a change (nothing when it was done).
  void Report(const ChangeResult& result, const std::string& done);

  sysopkit::FullScreenConsole& console_;
  platform::Waiter& waiter_;
  sysopkit::FieldEditor editor_;
  std::string bytes_;
  std::vector<int> ranked_;  // record numbers in rank order
  std::string state_;        // the state line
  std::string done_;         // what the last change did, for the state line
};

}  // namespace lt::editor
