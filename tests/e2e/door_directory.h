#pragma once
// A door directory for one end-to-end visit: a fresh directory holding the
// shipped data (screen library, quote file, opening pictures when built), a
// configuration, a node table and the drop files a board writes, plus readers
// for the files a visit leaves behind.
//
//   DoorDirectory dir;                       // single node, 3 extra games, ahead from 20
//   dir.config.extra_games = "0";            // then
//   dir.WriteConfig();
//   dir.WriteDoorSys("KIM TALLOW");          // DOOR.SYS in the current directory
//
// The directory is removed with everything in it at the end of the test.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/champion_record.h"
#include "common/node_table.h"
#include "common/player_record.h"
#include "common/quote_file.h"
#include "platform/files/files.h"

namespace lt::e2e {

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Lines of a CR LF text file (the last line's CR LF is not a line of its own).
inline std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

struct DoorConfig {
  std::string bbs_name = "Harbor Light BBS";
  std::string sysop = "Mara Quill";
  std::string multi_node = "N";
  std::string log = "LOG";
  std::string bbs_type = "Lighthouse";
  std::string drop_file = "DOOR.SYS";
  std::string plain_bulletin = "LTBULL.TXT";
  std::string ansi_bulletin = "LTBULL.ANS";
  std::string comment = "Welcome aboard";
  std::string node_variable = "LTNODE";
  std::string node_table_dir;
  std::string extra_games = "3";
  std::string ahead_from = "20";
};

class DoorDirectory {
 public:
  // A door directory with nothing in it yet (for a test that lays it out
  // from somewhere else, such as a release archive).
  struct Empty {};

  DoorDirectory() : DoorDirectory(Empty{}) {
#ifdef LT_DATA_DIR
    for (const char* name : {"LETRTIDE.SLB", "LETRTIDE.QTS", "LETRTIDE.ANS", "LETRTIDE.ASC"}) {
      const std::string from = std::string(LT_DATA_DIR) + "/" + name;
      if (std::filesystem::exists(from)) std::filesystem::copy_file(from, File(name));
    }
#endif
    WriteFileBytes(File("DOORINFO.DAT"), common::NewNodeTable());
    WriteConfig();
  }
  explicit DoorDirectory(Empty) {
    char tmpl[] = "/tmp/lt-visit-XXXXXX";
    path_ = ::mkdtemp(tmpl) != nullptr ? tmpl : "";
  }
  ~DoorDirectory() {
    std::error_code ec;
    if (!path_.empty() && std::getenv("LT_KEEP_E2E") == nullptr) std::filesystem::remove_all(path_, ec);
  }
  DoorDirectory(const DoorDirectory&) = delete;
  DoorDirectory& operator=(const DoorDirectory&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  bool Has(const std::string& name) const { return std::filesystem::exists(File(name)); }
  std::string Read(const std::string& name) const { return ReadFileBytes(File(name)); }

  void WriteConfig() {
    const DoorConfig& c = config;
    const std::vector<std::string> lines = {c.bbs_name,       c.sysop,         c.multi_node,
                                            c.log,            c.bbs_type,      c.drop_file,
                                            c.plain_bulletin, c.ansi_bulletin, c.comment,
                                            c.node_variable,  c.node_table_dir, c.extra_games,
                                            c.ahead_from};
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    WriteFileBytes(File("LETRTIDE.CFG"), text);
  }

  // Node n's record: the first COM port and the drop directory `dir` (DOS
  // style, ending in "\"; empty: the door directory itself).
  void SetNode(long node, const std::string& dir) {
    common::NodeRecord r;
    r.PortAddress = "03F8";
    r.PortIrq = "4 ";
    r.DropDirectory = dir;
    r.DropDirectory.resize(40, ' ');
    common::WriteNodeRecord(File("DOORINFO.DAT"), node, r);
  }

  // DOOR.SYS as a board writes it, 52 lines with LF or CR LF ends, into the
  // subdirectory `sub` (empty: the door directory); `node` is its line 4.
  void WriteDoorSys(const std::string& caller, int minutes = 45, const std::string& sub = "",
                    const std::string& graphics = "GR", int node = 1) {
    const std::vector<std::string> lines = {
        "COM1:", "38400", "8", std::to_string(node), "115200", "Y", "N", "Y", "Y", caller, "Port Avery, ME",
        "207-555-0143", "207-555-0190", "SECRET", "30", "112", "03/14/26",
        std::to_string(minutes * 60), std::to_string(minutes), graphics, "24", "N", "1,2,3", "1",
        "12/31/99", "42", "Z", "12", "87", "0", "9999", "06/02/71", "C:\\BBS\\NODE1\\", "C:\\BBS\\GEN\\",
        "Mara Quill", "", "02:00", "Y", "Y", "Y", "7", "0", "03/14/26", "10:00", "09:00", "999", "0",
        "0", "0", "None", "3", "0"};
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    const std::string dir = sub.empty() ? path_ : File(sub);
    std::filesystem::create_directories(dir);
    WriteFileBytes(dir + "/DOOR.SYS", text);
  }

  // ----------------------------------------------------- what a visit left
  std::vector<common::PlayerRecord> Players() const {
    const std::string bytes = Read("LETRTIDE.DAT");
    std::vector<common::PlayerRecord> out;
    for (std::size_t at = 0; at + common::kPlayerRecordSize <= bytes.size(); at += common::kPlayerRecordSize) {
      out.push_back(common::DecodePlayerRecord(std::string_view(bytes).substr(at, common::kPlayerRecordSize)));
    }
    return out;
  }
  void WritePlayers(const std::vector<common::PlayerRecord>& players) {
    std::string bytes;
    for (const common::PlayerRecord& p : players) bytes += common::EncodePlayerRecord(p);
    WriteFileBytes(File("LETRTIDE.DAT"), bytes);
  }
  common::ChampionRecord Champion() const {
    const std::string bytes = Read("LETRTIDE.CHP");
    return bytes.size() >= common::kChampionRecordSize
               ? common::DecodeChampionRecord(std::string_view(bytes).substr(0, common::kChampionRecordSize))
               : common::ChampionRecord{};
  }
  void WriteChampion(const common::ChampionRecord& c) {
    WriteFileBytes(File("LETRTIDE.CHP"), common::EncodeChampionRecord(c));
  }
  std::vector<std::string> LogLines() const { return CrLfLines(Read("LETRTIDE.LOG")); }
  common::QuoteRecord Puzzle(int day) const {
    return common::ReadQuoteRecord(File("LETRTIDE.QTS"), day, platform::Share::kNone);
  }

  DoorConfig config;

 private:
  std::string path_;
};

// A player record as the door writes it.
inline common::PlayerRecord MakePlayer(const std::string& name, std::int32_t score, int days_played,
                                     const std::string& last_played, const std::string& play_map,
                                     int extra_today = 0, int perfect = 0) {
  common::PlayerRecord p;
  p.PlayerName = name;
  p.PlayerName.resize(common::kPlayerNameSize, ' ');
  p.MonthScore = score;
  p.DaysPlayed = static_cast<std::int16_t>(days_played);
  p.PerfectGames = static_cast<std::int16_t>(perfect);
  p.ExtraGamesToday = static_cast<std::int16_t>(extra_today);
  p.LastPlayed = last_played;
  p.PlayMap = play_map;
  return p;
}

// A champion record as the door makes it on a first run, for a month whose
// data is seeded by a test (without a champion file the door deletes the
// player file as a leftover).
inline common::ChampionRecord MakeChampion(const std::string& month_stamp, int check_day,
                                         const std::string& top = "Nobody", std::int64_t top_score = 0,
                                         const std::string& last = "No Champ", std::int64_t last_score = 0) {
  common::ChampionRecord c;
  c.LastChampName = last;
  c.LastChampName.resize(30, ' ');
  c.LastChampScore = last_score * common::kCurrencyScale;
  c.MonthStamp = month_stamp;
  c.CreatedDay = 1;
  c.TopName = top;
  c.TopName.resize(30, ' ');
  c.TopScore = top_score * common::kCurrencyScale;
  c.CheckDay = static_cast<std::int16_t>(check_day);
  return c;
}

// A play map with "X" on the given days and "O" elsewhere.
inline std::string PlayMapWith(std::initializer_list<int> days) {
  std::string map(31, 'O');
  for (int d : days) map[static_cast<std::size_t>(d - 1)] = 'X';
  return map;
}

}  // namespace lt::e2e
