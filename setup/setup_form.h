#pragma once
// LT_SETUP's form: the start (screen 39, the existing LETRTIDE.CFG read into
// the 13 fields, or the note that there is none), the loop over the fields
// with their after-edit actions, the node-table look-up of field 11, and the
// save question on Esc.
//
// Decisions of this program:
// - A line of LETRTIDE.CFG is read up to its 80th character and each field
//   then holds at most its own width (what the form shows is what is kept
//   and written back): a path what a line holds, more than its 40 cells.
//   The one exception is the final separator of a node-table directory that
//   fills field 11: the form appends it itself.
// - After the node table was shown (field 11), the key that opened it moves
//   to the next field as on any other field; Esc stays on field 11.
// - After the ANSI bulletin was suggested, its field is first edited from
//   the end of the suggestion, so that typing the extension completes it.
// - A field edited again after a key the form does not act on (F1, a
//   character typed into the last cell, Left in the first cell) resumes where
//   its editing ended.
// - A node table that cannot be created or read is treated like a directory
//   that cannot be used (screen 62, field 11 emptied): the form and its
//   unsaved changes stay.

#include <string>

#include "common/config_file.h"
#include "platform/machine.h"
#include "sysopkit/field_editor.h"
#include "sysopkit/full_screen_console.h"

namespace lt::setup {

struct SetupOutcome {
  // The screen at the end is meant to stay in view (screen 61, or the
  // missing-library message).
  bool keep_screen = false;
};

// The whole program on a machine: runs until the sysop leaves or the program
// ends itself. Never throws.
SetupOutcome RunSetup(platform::Machine& machine);

class SetupForm {
 public:
  explicit SetupForm(sysopkit::FullScreenConsole& console) : console_(console), editor_(console) {}

  // Screen 39 and the fields from LETRTIDE.CFG (or the missing-file note).
  void Start();
  // The form loop from field 1; ends the program by throwing ProgramEnd.
  [[noreturn]] void Run();

  const common::SetupFields& fields() const { return fields_; }

 private:
  void PrintField(int n);
  // After-edit actions; returns false when the form stays on the field.
  bool AfterEdit(int n, int k);
  // Field 11's look-up; false: stay on field 11.
  bool LookUpNodeTable(int k);
  void ShowBadDirectory();

  sysopkit::FullScreenConsole& console_;
  sysopkit::FieldEditor editor_;
  common::SetupFields fields_{};
  bool ansi_suggested_ = false;  // field 8 was just suggested from field 7
};

}  // namespace lt::setup
