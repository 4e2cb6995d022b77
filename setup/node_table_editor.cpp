#include "setup/node_table_editor.h"

#include <cstdio>

#include "common/config_file.h"
#include "common/screen_numbers.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "setup/presets.h"
#include "sysopkit/keys.h"

namespace lt::setup {

namespace {

constexpr char kBar = '\xB3';  // │
constexpr int kFrameScreen = common::screen::kNodeTableFrame;
constexpr int kBrowseHelp = common::screen::kNodeTableHelp;
constexpr int kPortHelp = common::screen::kNodePortHelp;  // then IRQ and directory
constexpr std::size_t kDropDirectoryWidth = 40;  // the record's field, its final separator included
// Over the help's last two lines when a longer drop directory is refused.
constexpr const char* kLongDirectoryHint[2] = {
    "At most 40 characters, the final / included. For a longer path start the",
    "door with -D and the drop file's path (such as -D /bbs/node1/DOOR.SYS).",
};
constexpr std::uint8_t kHintColour = 0x0E;  // yellow on black

// Cuts or pads to exactly width characters: "5" at width 2 becomes "5" and a blank. The field
// editor takes a text's length as the field's width, so values must pass through here before they
// are edited.
std::string Fit(std::string_view s, std::size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

struct NodeField {
  int col;
  int width;
  bool digits_only;
  bool upper_case;
};
constexpr NodeField kNodeFields[3] = {
    {kPortColumn, 4, false, true},
    {kIrqColumn, 2, true, false},
    {kDirColumn, 40, false, true},
};

}  // namespace

// The line is 62 cells: the port address starts at offset 8, the IRQ at 16 and the directory at
// 21. The column constants that EditRecord prints and edits at have to agree with these offsets.
std::string NodeLine(long node, const common::NodeRecord& record) {
  char number[8];
  std::snprintf(number, sizeof number, "%03ld", node % 1000);
  std::string line = "  ";
  line += number;
  line += {' ', kBar, ' '};
  line += Fit(record.PortAddress, 4);
  line += {' ', kBar, ' ', ' '};
  line += Fit(record.PortIrq, 2);
  line += {' ', kBar, ' '};
  line += Fit(record.DropDirectory, 40);
  line += ' ';
  return line;
}

void CreateNodeTable(const std::string& path) {
  platform::File file = platform::File::Open(path, platform::OpenMode::kCreate);
  file.WriteAt(0, common::NewNodeTable());
  file.Close();
}

void NodeTableEditor::DrawRecord(int row, long node, std::uint8_t attr) {
  console_.PrintAt(row, kListColumn, NodeLine(node, records_[static_cast<std::size_t>(node - 1)]),
                   attr);
}

// The whole window must fit in the table from first on, since DrawRecord indexes records_ without
// a range check.
void NodeTableEditor::DrawWindow(long first) {
  for (int i = 0; i < kListBottom - kListTop + 1; ++i)
    DrawRecord(kListTop + i, first + i, kNormalLine);
}

bool NodeTableEditor::Run() {
  const platform::Region under = console_.Save(3, 8, 19, 73);
  platform::TextScreen& screen = console_.screen();
  const bool cursor_was_visible = screen.CursorVisible();
  auto leave = [&](bool ok) {
    console_.Restore(under);
    screen.ShowCursor(cursor_was_visible);
    return ok;
  };

  console_.ShowScreen(kFrameScreen, false);
  console_.ShowHelp(kBrowseHelp);
  try {
    const platform::File file = platform::File::Open(path_, platform::OpenMode::kReadWrite);
    const std::string bytes = file.ReadAt(0, kNodeRecords * common::kNodeRecordSize);
    records_.clear();
    for (long n = 0; n < kNodeRecords; ++n) {
      const std::size_t at = static_cast<std::size_t>(n) * common::kNodeRecordSize;
      records_.push_back(common::DecodeNodeRecord(
          at < bytes.size() ? std::string_view(bytes).substr(at, common::kNodeRecordSize)
                            : std::string_view{}));
    }
  } catch (const platform::BasicError&) {
    return leave(false);
  }

  screen.ShowCursor(false);
  long node = 1;
  int row = kListTop;
  DrawWindow(1);
  for (;;) {
    DrawRecord(row, node, kSelectedLine);
    const int k = console_.ReadKey();
    switch (k) {
      case sysopkit::key::kDown:
        if (node >= kNodeRecords) break;
        DrawRecord(row, node, kNormalLine);
        ++node;
        if (row == kListBottom) {
          screen.ScrollUp(kListTop, kListColumn, kListBottom, kListColumn + kLineWidth - 1, 1,
                          kNormalLine);
        } else {
          ++row;
        }
        break;
      case sysopkit::key::kUp:
        if (node <= 1) break;
        DrawRecord(row, node, kNormalLine);
        --node;
        if (row == kListTop) {
          screen.ScrollDown(kListTop, kListColumn, kListBottom, kListColumn + kLineWidth - 1, 1,
                            kNormalLine);
        } else {
          --row;
        }
        break;
      case sysopkit::key::kHome:
        if (node == 1) break;
        DrawWindow(1);
        node = 1;
        row = kListTop;
        break;
      case sysopkit::key::kEnd:
        if (node == kNodeRecords) break;
        DrawWindow(kNodeRecords - (kListBottom - kListTop));
        node = kNodeRecords;
        row = kListBottom;
        break;
      case sysopkit::key::kEnter:
      case sysopkit::key::kIns:
        if (!EditRecord(row, node)) return leave(false);
        console_.ShowHelp(kBrowseHelp);
        break;
      case sysopkit::key::kEsc:
        return leave(true);
      default:
        break;
    }
  }
}

void NodeTableEditor::ShowLongDirectoryHint() {
  using sysopkit::kHelpBottom, sysopkit::kHelpLeft, sysopkit::kHelpRight;
  console_.ClearArea(kHelpBottom - 1, kHelpLeft, kHelpBottom, kHelpRight);
  console_.PrintAt(kHelpBottom - 1, kHelpLeft, kLongDirectoryHint[0], kHintColour);
  console_.PrintAt(kHelpBottom, kHelpLeft, kLongDirectoryHint[1], kHintColour);
}

bool NodeTableEditor::EditRecord(int row, long node) {
  common::NodeRecord& record = records_[static_cast<std::size_t>(node - 1)];
  DrawRecord(row, node, kNormalLine);
  std::string* values[3] = {&record.PortAddress, &record.PortIrq, &record.DropDirectory};

  int field = 0;
  int k = 0;
  for (;;) {
    if (k != sysopkit::kResume) console_.ShowHelp(kPortHelp + field);
    std::string& value = *values[field];
    if (field == 2 && common::TrimBlanks(value).empty()) {
      value = SuggestedDropDirectory(common::TrimBlanks(bbs_type_), node);
    }
    const NodeField& f = kNodeFields[field];
    int length = 0;
    sysopkit::FieldStyle style{f.digits_only, f.upper_case, kNormalLine, sysopkit::kEditingColour, row, f.col};
    // The drop directory is a path of at most the record's 40 bytes: a
    // longer one is refused, never cut.
    if (field == 2) style.cells = f.width;
    editor_.on_refusal = [this] { ShowLongDirectoryHint(); };
    const std::string edited =
        editor_.Edit(Fit(value, static_cast<std::size_t>(f.width)), length, k, style);
    editor_.on_refusal = nullptr;
    value = edited;
    bool refused = false;
    if (field == 2) {
      const std::string finished = FinishDropDirectory(edited);
      refused = finished.size() > kDropDirectoryWidth;  // no room for the final separator
      value = Fit(refused ? edited : finished, kDropDirectoryWidth);
    }
    console_.PrintAt(row, kIrqColumn, Fit(record.PortIrq, 2), kNormalLine);
    console_.PrintAt(row, kDirColumn, Fit(record.DropDirectory, kDropDirectoryWidth), kNormalLine);
    if (refused) {
      console_.Bell();
      ShowLongDirectoryHint();
      k = sysopkit::kResume;
      continue;
    }

    if (k == sysopkit::key::kEnter || k == sysopkit::key::kRight) {
      field = (field + 1) % 3;
      k = 0;
    } else if (k == sysopkit::key::kEsc || k == sysopkit::key::kUp || k == sysopkit::key::kDown) {
      break;
    } else {
      k = sysopkit::kResume;  // any other key: the same field again, where it was left
    }
  }

  try {
    common::WriteNodeRecord(path_, node, record);
  } catch (const platform::BasicError&) {
    return false;
  }
  DrawRecord(row, node, kSelectedLine);
  return true;
}

}  // namespace lt::setup
