#pragma once
// The node table editor: a window of 10 rows (screen rows 6 to 15, from column
// 10) over the 250 records of DOORINFO.DAT, one 62-character line a record:
//
//   "  " node (3 digits) " │ " port (4) " │  " irq (2) " │ " directory (40) " "
//
// The selected record is drawn in 15 on 4, the others in 7 on 0. Up and Down
// move the selection (scrolling the window at its edges), Home and End jump to
// records 1 and 250, Enter or Ins edits the selected record, Esc returns.
// An edited record is written to the file at once, whatever becomes of the
// form afterwards. The drop directory holds the record's 40 bytes, its final
// separator ("\" for a DOS path, "/" for a Linux one, appended when missing)
// included: a longer path is refused with a bell and a hint to name the drop
// file with the door's -D instead, never cut.

#include <string>
#include <vector>

#include "common/node_table.h"
#include "sysopkit/field_editor.h"
#include "sysopkit/full_screen_console.h"

namespace lt::setup {

inline constexpr int kNodeRecords = 250;
inline constexpr int kListTop = 6, kListBottom = 15, kListColumn = 10, kLineWidth = 62;
inline constexpr int kPortColumn = 18, kIrqColumn = 26, kDirColumn = 31;
inline constexpr std::uint8_t kNormalLine = 0x07;
inline constexpr std::uint8_t kSelectedLine = 0x4F;

// A record as its 62-character line.
std::string NodeLine(long node, const common::NodeRecord& record);

// Creates (or empties) the table at `path` with the 250 records of a new
// table. Throws platform::BasicError when the file cannot be written.
void CreateNodeTable(const std::string& path);

class NodeTableEditor {
 public:
  // `bbs_type` (form field 5) decides the suggested drop directories.
  NodeTableEditor(sysopkit::FullScreenConsole& console, sysopkit::FieldEditor& editor, std::string path,
                  std::string bbs_type)
      : console_(console),
        editor_(editor),
        path_(std::move(path)),
        bbs_type_(std::move(bbs_type)) {}

  // Runs the editor over the table; the screen under it is saved and put back.
  // False when the table could not be read or a record could not be written
  // (the editor then closes at once).
  bool Run();

 private:
  void DrawRecord(int row, long node, std::uint8_t attr);
  void DrawWindow(long first);
  // Edits the record's fields; false when writing it failed.
  bool EditRecord(int row, long node);
  // Why a drop directory was refused, over the help's last lines.
  void ShowLongDirectoryHint();

  sysopkit::FullScreenConsole& console_;
  sysopkit::FieldEditor& editor_;
  std::string path_;
  std::string bbs_type_;
  std::vector<common::NodeRecord> records_;
};

}  // namespace lt::setup
