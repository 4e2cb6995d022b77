#include "setup/setup_form.h"

#include "common/node_table.h"
#include "common/screen_numbers.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "setup/form_fields.h"
#include "setup/node_table_editor.h"
#include "setup/presets.h"
#include "setup/save_question.h"
#include "sysopkit/keys.h"

namespace lt::setup {

namespace {

constexpr int kCreateTableScreen = common::screen::kCreateNodeTable;
constexpr int kDorinfoNoteScreen = common::screen::kDorinfoNote;
constexpr int kDoor32NoteScreen = common::screen::kDoor32Note;
constexpr int kBadDirectoryScreen = common::screen::kBadNodeDirectory;
constexpr int kBoxTop = 13, kBoxLeft = 28, kBoxBottom = 17, kBoxRight = 65;

// Exactly `width` characters, so that the padding wipes what a longer earlier value left in the
// cells.
std::string Fit(std::string_view s, int width) {
  std::string out(s.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

// Field 11 as this program writes it may be one character longer than the
// field holds: a directory typed to its end gets its final separator
// appended. That separator is kept when the file is read again; cut off, the
// door would put "DOORINFO.DAT" straight after the directory's last letter.
std::size_t KeptPastWidth(int n, const std::string& value) {
  const std::size_t width = static_cast<std::size_t>(Field(n).Holds());
  if (n != 11 || value.size() <= width) return 0;
  const bool own_separator = (value[width] == '\\' || value[width] == '/') &&
                             common::TrimBlanks(value.substr(width + 1)).empty();
  return own_separator ? 1 : 0;
}

}  // namespace

SetupOutcome RunSetup(platform::Machine& machine) {
  sysopkit::FullScreenConsole console(machine);
  try {
    SetupForm form(console);
    form.Start();
    form.Run();
  } catch (const sysopkit::ProgramEnd& end) {
    return SetupOutcome{end.keep_screen};
  } catch (const std::exception&) {
    // Anything unforeseen ends the program as a failure to open a file does:
    // at once, without a message.
  }
  return SetupOutcome{false};
}

void SetupForm::Start() {
  console_.ShowScreen(kFormScreen, true);
  console_.screen().ShowCursor(false);
  if (platform::FileExists(common::kConfigFileName)) {
    std::vector<std::string> lines;
    try {
      lines = platform::ReadLines(common::kConfigFileName);
    } catch (const platform::BasicError&) {
      throw sysopkit::ProgramEnd{false};
    }
    fields_ = common::ReadSetupFields(lines);
    for (int n = 1; n <= kFieldCount; ++n) {
      std::string& f = fields_[static_cast<std::size_t>(n - 1)];
      f = f.substr(0, static_cast<std::size_t>(Field(n).Holds()) + KeptPastWidth(n, f));
    }
  } else {
    console_.PrintAt(20, 16, " Configuration File Not Found, Editing New File ", 0x4F);
    console_.PauseTicks(54);
    console_.PrintAt(20, 16, std::string(48, ' '), 0x0F);
    fields_ = {};
  }
  for (int n = 1; n <= kFieldCount; ++n) PrintField(n);
}

void SetupForm::PrintField(int n) {
  const FormField& f = Field(n);
  console_.PrintAt(f.row, kFieldColumn, sysopkit::ShownInCells(fields_[static_cast<std::size_t>(n - 1)], f.width),
                   f.normal);
}

void SetupForm::Run() {
  int n = 1;
  int k = 0;
  for (;;) {
    const FormField& f = Field(n);
    console_.ShowHelp(f.help);
    std::string& value = fields_[static_cast<std::size_t>(n - 1)];
    int length = 0;
    sysopkit::FieldStyle style{f.digits_only, f.upper_case, f.normal, sysopkit::kEditingColour, f.row, kFieldColumn};
    if (f.holds > 0) style.cells = f.width;
    // After the suggestion from the plain bulletin the ANSI bulletin's name
    // is typed on after its dot.
    style.start_at_end = n == 8 && ansi_suggested_ && k != sysopkit::kResume;
    ansi_suggested_ = ansi_suggested_ && n != 8;
    const std::string edited = editor_.Edit(Fit(value, f.Holds()), length, k, style);
    value = edited.substr(0, static_cast<std::size_t>(length));

    if (k != sysopkit::key::kEnter && k != sysopkit::key::kEsc && k != sysopkit::key::kUp && k != sysopkit::key::kDown) {
      k = sysopkit::kResume;
      continue;
    }
    const int ending = k;
    k = 0;
    if (!AfterEdit(n, ending)) continue;
    if (ending == sysopkit::key::kEnter || ending == sysopkit::key::kDown) {
      n = n == kFieldCount ? 1 : n + 1;
    } else if (ending == sysopkit::key::kUp) {
      n = n == 1 ? kFieldCount : n - 1;
    } else {
      AskToSave(console_, fields_);  // returns for Esc: the same field again
    }
  }
}

bool SetupForm::AfterEdit(int n, int k) {
  switch (n) {
    case 5:
      ApplyBbsTypePreset(fields_);
      PrintField(5);
      PrintField(6);
      PrintField(10);
      return true;
    case 6:
      ApplyDropFilePreset(fields_);
      PrintField(6);
      if (IsDorinfoDropFile(fields_[5]) || IsDoor32DropFile(fields_[5])) {
        const platform::Region under = console_.Save(7, 41, 11, 77);
        console_.ShowScreen(IsDoor32DropFile(fields_[5]) ? kDoor32NoteScreen : kDorinfoNoteScreen,
                            false);
        console_.ReadKey();
        console_.Restore(under);
      }
      return true;
    case 7:
      if (SuggestAnsiBulletin(fields_)) {
        ansi_suggested_ = true;
        PrintField(8);
      }
      return true;
    case 11:
      return LookUpNodeTable(k);
    default:
      return true;
  }
}

void SetupForm::ShowBadDirectory() {
  const platform::Region under = console_.Save(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight);
  console_.ShowScreen(kBadDirectoryScreen, false);
  console_.ReadKey();
  console_.Restore(under);
  fields_[10].clear();
  PrintField(11);
}

bool SetupForm::LookUpNodeTable(int k) {
  std::string& dir = fields_[10];
  dir = NodeTableDirectory(dir);
  PrintField(11);
  const std::string path = dir + common::kNodeTableName;

  bool missing = false;
  try {
    platform::File::Open(path, platform::OpenMode::kRead);
  } catch (const platform::BasicError& e) {
    if (e.code() != platform::error_code::kFileNotFound) {
      ShowBadDirectory();
      return false;
    }
    missing = true;
  }

  if (missing) {
    const platform::Region under = console_.Save(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight);
    console_.ShowScreen(kCreateTableScreen, false);
    int answer = 0;
    do {
      answer = console_.ReadKey();
    } while (answer != 'Y' && answer != 'y' && answer != 'N' && answer != 'n');
    if (answer == 'N' || answer == 'n') {
      console_.Restore(under);
      dir.clear();
      PrintField(11);
      return false;
    }
    try {
      CreateNodeTable(path);
    } catch (const platform::BasicError&) {
      console_.Restore(under);
      ShowBadDirectory();
      return false;
    }
    console_.Restore(under);
  } else if (k != sysopkit::key::kEnter) {
    return true;
  }

  NodeTableEditor table(console_, editor_, path, fields_[4]);
  if (!table.Run()) {
    ShowBadDirectory();
    return false;
  }
  // The table was shown once: the key that opened it moves on as on any
  // field (Esc stays), so a second Enter goes to field 12 and never opens
  // node 1 for editing unasked.
  return k != sysopkit::key::kEsc;
}

}  // namespace lt::setup
