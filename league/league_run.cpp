#include "league/league_run.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <thread>

#include "common/config_file.h"
#include "common/crc32.h"
#include "common/league_config.h"
#include "common/league_door_files.h"
#include "common/league_month_file.h"
#include "common/league_results.h"
#include "common/league_standings.h"
#include "league/bso_outbound.h"
#include "league/inbound.h"
#include "league/league_bulletins.h"
#include "league/league_state.h"
#include "league/month_draw.h"
#include "league/standings_merge.h"
#include "league/warnings.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "platform/files/lock_wait.h"

namespace lt::league {

namespace {

using common::FormatNodeAddress;
using common::LeagueMonth;
using common::NodeAddress;
using common::PacketError;
using common::PacketHeader;
using common::PacketKind;

constexpr const char* kRunLock = "LTLEAGUE.LCK";
constexpr std::size_t kSeenSerials = 20000;
constexpr const char* kPlainBulletin = "LTLEAGUE.TXT";
constexpr const char* kAnsiBulletin = "LTLEAGUE.ANS";
constexpr const char* kWebPage = "LTLEAGUE.HTM";

std::string ReadIfThere(const std::string& path, std::size_t limit) {
  if (!platform::FileExists(path)) return {};
  const platform::File f = platform::File::Open(path, platform::OpenMode::kRead);
  if (f.Size() > limit) {
    throw platform::BasicError(platform::error_code::kDoorOwn, path + " is larger than it can be");
  }
  return f.ReadAll();
}

void WriteIfChanged(const std::string& path, const std::string& bytes) {
  if (platform::FileExists(path) && ReadIfThere(path, 16 * 1024 * 1024) == bytes) return;
  platform::WriteFileAtomic(path, bytes);
}

// A file another program holds for a moment (the door appending to its
// queue): its write lock, waited for about three seconds.
platform::File OpenHeld(const std::string& path) {
  platform::File file;
  platform::WaitOutLock(
      platform::LockPatience{3.0},
      [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); },
      [&] {
        file = platform::File::Open(path, platform::OpenMode::kReadWrite, platform::Share::kWrite);
      });
  return file;
}

std::string KindName(PacketKind k) {
  switch (k) {
    case PacketKind::kMonthFile: return "month file";
    case PacketKind::kResults: return "results";
    case PacketKind::kStandings: return "standings";
  }
  return "packet";
}

class Run {
 public:
  Run(platform::Clock& clock, std::mt19937& random) : clock_(clock), random_(random) {}

  RunReport Go();

 private:
  void Say(const std::string& line) { report_.lines.push_back("LT_LEAGUE: " + line); }
  void Warn(const std::string& line) {
    AppendLeagueEntry(clock_, "WARNING", line);
    Say(line);
  }
  RunReport Fail(const std::string& line) {
    AppendLeagueEntry(clock_, "ERROR", line);
    Say(line);
    report_.exit_status = 1;
    return report_;
  }
  void SaveState() {
    if (state_ == saved_) return;
    platform::WriteFileAtomic(kStateFile, FormatLeagueState(state_));
    saved_ = state_;
  }

  PacketHeader Header(const NodeAddress& to, const LeagueMonth& month) {
    PacketHeader h;
    h.from = config_.address;
    h.to = to;
    h.league = config_.league;
    h.month = month;
    h.day = month == month_ ? day_ : (month < month_ ? month.Days() : 1);
    h.serial = state_.serial++;
    return h;
  }
  void Send(const PacketHeader& h, const std::string& bytes);
  void ListPending();

  void TakeInbound();
  // "" when the packet was taken in; else why it is refused.
  std::string TakeIn(const std::string& bytes);
  bool Allowed(PacketKind kind, const LeagueMonth& m, std::string& why) const;

  std::vector<common::StampLine> Stamp() const {
    return common::ParseMonthStamp(ReadIfThere(common::kLeagueMonthStamp, 4096));
  }
  void InstallMonth(const LeagueMonth& m, const std::vector<common::QuoteRecord>& days);
  void RotateMonths();
  std::vector<common::QueuedResult> TakeQueue(const std::function<void(
                                                   const std::vector<common::QueuedResult>&)>& use);

  void MemberWork();
  void HubWork();
  void SendMonthFiles();
  void WriteBulletins(const common::LeagueStandings* s);

  platform::Clock& clock_;
  std::mt19937& random_;
  RunReport report_;
  common::LeagueConfig config_;
  std::string hub_board_;
  LeagueMonth month_;
  int day_ = 1;
  LeagueState state_, saved_;
  std::optional<BsoOutbound> out_;
  int taken_ = 0, refused_ = 0, sent_ = 0;
};

void Run::Send(const PacketHeader& h, const std::string& bytes) {
  const std::string name =
      PacketFileName(FormatNodeAddress(h.from) + " " + FormatNodeAddress(h.to) + " " +
                     config_.league + " " + std::to_string(h.serial));
  out_->WritePacket(name, bytes);
  state_.pending.push_back({h.to, name});
  // The serial is spent and the packet remembered before anything else.
  SaveState();
  ++sent_;
  Say("sent " + KindName(h.kind) + " of " + common::FormatLeagueMonth(h.month) + " to " +
      FormatNodeAddress(h.to) + " as " + name);
}

void Run::ListPending() {
  std::vector<PendingPacket> still;
  for (const PendingPacket& p : state_.pending) {
    const std::string path = out_->packets() + "/" + p.file;
    if (!platform::FileExists(path)) {
      Warn("the packet " + p.file + " for " + FormatNodeAddress(p.to) +
           " is no longer in the packet folder " + out_->packets() + "; it is not sent");
      continue;
    }
    if (!out_->List(p.to, path)) {
      Say("the mailer is busy with " + FormatNodeAddress(p.to) + "; " + p.file +
          " is listed on the next run");
      still.push_back(p);
    }
  }
  state_.pending = std::move(still);
  SaveState();
}

bool Run::Allowed(PacketKind kind, const LeagueMonth& m, std::string& why) const {
  const bool hub = config_.IsHub();
  if (hub != (kind == PacketKind::kResults)) {
    why = std::string("a ") + (hub ? "hub" : "member") + " takes in no " + KindName(kind);
    return false;
  }
  bool in_time = false;
  if (kind == PacketKind::kMonthFile) in_time = m == month_ || m == month_.Next();
  if (kind != PacketKind::kMonthFile) in_time = m == month_ || m == month_.Previous();
  if (!in_time) {
    why = "it is for " + MonthTitle(m) + ", not for this month (" + MonthTitle(month_) + ")";
  }
  return in_time;
}

std::string Run::TakeIn(const std::string& bytes) {
  common::OpenedPacket p;
  try {
    p = common::OpenPacket(bytes);
  } catch (const PacketError& e) {
    return e.what();
  }
  const PacketHeader& h = p.header;
  const std::string from = FormatNodeAddress(h.from);
  if (h.league != config_.league) return "it is for the league \"" + h.league + "\"";
  if (h.to != config_.address) return "it is addressed to " + FormatNodeAddress(h.to) + ", not this board";
  if (config_.IsHub() ? config_.Member(h.from) == nullptr : h.from != config_.hub) {
    return "it comes from " + from + ", " +
           (config_.IsHub() ? "which is no member of the league" : "which is not the league's hub");
  }
  if (const auto it = state_.seen.find(h.from); it != state_.seen.end() && it->second.count(h.serial)) {
    return "it was taken in before (serial " + std::to_string(h.serial) + " from " + from +
           "): a packet replayed";
  }
  std::string why;
  if (!Allowed(h.kind, h.month, why)) return why;
  try {
    switch (h.kind) {
      case PacketKind::kResults: {
        const common::LeagueResults r = common::DecodeResultsPacket(bytes);
        int added = 0;
        for (const common::LeagueResult& x : r.results) {
          added += MergeResult(state_.results, {h.month, x.day, h.from, x.score, x.perfect, x.name}) ? 1 : 0;
        }
        Say("took in " + std::to_string(r.results.size()) + " result(s) from " + from + " (" +
            std::to_string(added) + " new)");
        break;
      }
      case PacketKind::kMonthFile: {
        const common::LeagueMonthFile m = common::DecodeMonthFile(bytes);
        InstallMonth(h.month, m.days);
        Say("took in the month file of " + common::FormatLeagueMonth(h.month));
        break;
      }
      case PacketKind::kStandings: {
        common::DecodeStandingsPacket(bytes);
        if (h.serial > state_.standings) {
          platform::WriteFileAtomic(common::kLeagueStandings, bytes);
          state_.standings = h.serial;
          Say("took in the standings of day " + std::to_string(h.day) + " of " +
              common::FormatLeagueMonth(h.month));
        } else {
          Say("standings older than those in place, not shown");
        }
        break;
      }
    }
  } catch (const PacketError& e) {
    return e.what();
  }
  // Only a sender's newest serials are kept: a packet replayed from before
  // them still changes nothing (a caller's day counts once, older standings
  // are not shown, a month file is the month's again), it just is not
  // called a replay.
  std::set<std::uint32_t>& seen = state_.seen[h.from];
  seen.insert(h.serial);
  while (seen.size() > kSeenSerials) seen.erase(seen.begin());
  return {};
}

void Run::TakeInbound() {
  std::vector<std::string> names;
  try {
    names = ListInboundPackets(config_.inbound);
  } catch (const platform::BasicError& e) {
    Warn(std::string("the inbound (LTLEAGUE.CFG `inbound`) cannot be read: ") + e.what());
    return;
  }
  // Read first, then taken in by sender and serial: a board's packets in the
  // order it sent them, whatever names the mailer gave them.
  struct Arrival {
    std::string name;
    std::optional<std::string> bytes;
    bool too_large = false;
    bool opens = false;
    NodeAddress from;
    std::uint32_t serial = 0;
  };
  std::vector<Arrival> arrivals;
  for (const std::string& name : names) {
    Arrival a;
    a.name = name;
    a.bytes = ReadInboundPacket(config_.inbound + "/" + name, common::kMaxPacketSize, a.too_large);
    if (a.bytes) {
      try {
        const common::OpenedPacket p = common::OpenPacket(*a.bytes);
        a.opens = true;
        a.from = p.header.from;
        a.serial = p.header.serial;
      } catch (const PacketError&) {
      }
    }
    arrivals.push_back(std::move(a));
  }
  std::stable_sort(arrivals.begin(), arrivals.end(), [](const Arrival& x, const Arrival& y) {
    if (x.opens != y.opens) return x.opens;
    return x.opens && (x.from < y.from || (x.from == y.from && x.serial < y.serial));
  });
  for (const Arrival& arrival : arrivals) {
    const std::string& name = arrival.name;
    const bool too_large = arrival.too_large;
    const std::optional<std::string>& bytes = arrival.bytes;
    std::string why;
    if (too_large) {
      why = "it is larger than a packet can be";
    } else if (!bytes) {
      why = "it is no regular file";
    } else {
      try {
        why = TakeIn(*bytes);
        if (why.empty()) SaveState();
      } catch (const platform::BasicError& e) {
        // Our own files failed, not the packet: it waits for the next run.
        state_ = saved_;
        Warn(name + " in the inbound could not be taken in now (" + e.what() +
             "); it is tried again on the next run");
        continue;
      }
    }
    try {
      const std::string moved = MoveInboundPacket(config_.inbound, name, why.empty() ? kProcessedFolder : kBadFolder);
      if (why.empty()) {
        ++taken_;
      } else {
        ++refused_;
        Warn("the packet " + name + " in the inbound is refused and moved to " + kBadFolder + "/" +
             moved + ": " + why);
      }
    } catch (const platform::BasicError& e) {
      Warn(std::string("a packet in the inbound could not be moved away: ") + e.what());
    }
  }
}

void Run::InstallMonth(const LeagueMonth& m, const std::vector<common::QuoteRecord>& days) {
  std::string bytes;
  for (const common::QuoteRecord& r : days) bytes += common::EncodeQuoteRecord(r);
  const std::string file = m == month_ ? common::kLeaguePuzzles : common::kLeagueNextPuzzles;
  WriteIfChanged(file, bytes);
  std::vector<common::StampLine> stamp = Stamp();
  std::erase_if(stamp, [&](const common::StampLine& s) { return s.file == file; });
  stamp.push_back({file, m, common::Crc32(bytes), config_.league});
  WriteIfChanged(common::kLeagueMonthStamp, common::FormatMonthStamp(stamp));
}

void Run::RotateMonths() {
  std::vector<common::StampLine> stamp = Stamp();
  const std::vector<common::StampLine> before = stamp;
  for (const common::StampLine& s : before) {
    if (s.file == common::kLeagueNextPuzzles && s.month == month_ && s.league == config_.league) {
      const std::string bytes = ReadIfThere(common::kLeagueNextPuzzles, 31 * common::kQuoteRecordSize);
      if (common::Crc32(bytes) != s.crc) continue;
      platform::WriteFileAtomic(common::kLeaguePuzzles, bytes);
      std::erase_if(stamp, [](const common::StampLine& x) { return x.file == common::kLeaguePuzzles; });
      stamp.push_back({common::kLeaguePuzzles, month_, s.crc, s.league});
      Say("the league's puzzles of " + MonthTitle(month_) + " are now LTLEAGUE.QTS");
    }
  }
  // Lines of months gone by, of the next file once moved, of another league.
  std::erase_if(stamp, [&](const common::StampLine& s) {
    return s.month < month_ || s.league != config_.league ||
           (s.file == common::kLeagueNextPuzzles && s.month == month_);
  });
  if (stamp != before) {
    platform::WriteFileAtomic(common::kLeagueMonthStamp, common::FormatMonthStamp(stamp));
    const bool next_kept = std::any_of(stamp.begin(), stamp.end(), [](const common::StampLine& s) {
      return s.file == common::kLeagueNextPuzzles;
    });
    if (!next_kept && platform::FileExists(common::kLeagueNextPuzzles)) {
      platform::RemoveFile(common::kLeagueNextPuzzles);
    }
  }
}

std::vector<common::QueuedResult> Run::TakeQueue(
    const std::function<void(const std::vector<common::QueuedResult>&)>& use) {
  if (!platform::FileExists(common::kLeagueQueue)) return {};
  platform::File q = OpenHeld(common::kLeagueQueue);
  const std::vector<common::QueuedResult> queue = common::DecodeQueue(q.ReadAll());
  if (q.Size() == 0) return {};
  if (!queue.empty()) use(queue);  // saves the state before the queue is emptied
  q.Truncate(0);
  q.Close();
  return queue;
}

void Run::MemberWork() {
  RotateMonths();
  TakeQueue([&](const std::vector<common::QueuedResult>& queue) {
    std::map<LeagueMonth, std::vector<common::LeagueResult>> by_month;
    for (const common::QueuedResult& q : queue) by_month[q.month].push_back(q.result);
    for (const auto& [m, results] : by_month) {
      for (std::size_t at = 0; at < results.size(); at += common::kMaxResults) {
        const std::vector<common::LeagueResult> part(
            results.begin() + static_cast<std::ptrdiff_t>(at),
            results.begin() + static_cast<std::ptrdiff_t>(std::min(results.size(), at + common::kMaxResults)));
        PacketHeader h = Header(config_.hub, m);
        h.kind = PacketKind::kResults;
        Send(h, common::EncodeResultsPacket(h, part));
      }
    }
  });
  const std::optional<common::LeagueStandings> s =
      common::ReadStoredStandings(config_.league, platform::Share::kNone);
  WriteBulletins(s ? &*s : nullptr);
}

void Run::SendMonthFiles() {
  std::vector<LeagueMonth> due = {month_};
  if (day_ >= kMonthFileFromDay) due.push_back(month_.Next());
  for (const LeagueMonth& m : due) {
    std::vector<const common::LeagueMember*> to;
    for (const common::LeagueMember& member : config_.members) {
      if (!state_.months_sent.count({m, member.address})) to.push_back(&member);
    }
    // The hub's own copy of the month is the month's puzzles: drawn once,
    // then the same for a member that joins later.
    std::vector<common::QuoteRecord> days;
    if (const std::optional<std::string> file =
            common::LeaguePuzzleFile(config_.league, m, platform::Share::kNone)) {
      const std::string bytes = ReadIfThere(*file, 31 * common::kQuoteRecordSize);
      for (std::size_t at = 0; at + common::kQuoteRecordSize <= bytes.size(); at += common::kQuoteRecordSize) {
        days.push_back(common::DecodeQuoteRecord(std::string_view(bytes).substr(at, common::kQuoteRecordSize)));
      }
    }
    if (static_cast<int>(days.size()) != m.Days()) {
      days = DrawMonthPuzzles("LETRTIDE.QTS", m.Days(), random_, "LTLEAGUE.DRW", "LTLEAGUE.DRX");
      if (static_cast<int>(days.size()) < m.Days()) {
        Warn("LETRTIDE.QTS holds " + std::to_string(days.size()) +
             " playable puzzles; the month file of " + MonthTitle(m) + " needs " +
             std::to_string(m.Days()) + ": not sent");
        continue;
      }
      InstallMonth(m, days);
    }
    for (const common::LeagueMember* member : to) {
      PacketHeader h = Header(member->address, m);
      h.kind = PacketKind::kMonthFile;
      Send(h, common::EncodeMonthFile(h, days));
      state_.months_sent.insert({m, member->address});
    }
  }
  std::erase_if(state_.months_sent, [&](const auto& sent) { return sent.first < month_; });
  SaveState();
}

void Run::HubWork() {
  FoldOldMonths(state_, month_.Previous());
  TakeQueue([&](const std::vector<common::QueuedResult>& queue) {
    int added = 0;
    for (const common::QueuedResult& q : queue) {
      if (q.month != month_ && q.month != month_.Previous()) continue;
      added += MergeResult(state_.results, {q.month, q.result.day, config_.hub, q.result.score,
                                            q.result.perfect, q.result.name})
                   ? 1
                   : 0;
    }
    Say("took in " + std::to_string(added) + " new result(s) of this board's callers");
    SaveState();
  });
  SendMonthFiles();
  RotateMonths();

  common::LeagueStandings s = MakeStandings(state_, config_, hub_board_, month_, day_);
  // What the standings say, without the day and the serial they go out with.
  common::LeagueStandings content = s;
  content.header.from = content.header.to = config_.hub;
  content.header.day = 1;
  content.header.serial = 1;
  // (A packet's own checksum is its last four bytes: the CRC of a whole
  // packet is the same for every packet.)
  const std::string content_bytes = common::EncodeStandingsPacket(content);
  const std::uint32_t crc = common::Crc32(
      std::string_view(content_bytes).substr(0, content_bytes.size() - common::kPacketTrailerSize));
  for (const common::LeagueMember& member : config_.members) {
    const auto it = state_.sent.find(member.address);
    if (it != state_.sent.end() && it->second == crc) continue;
    PacketHeader h = Header(member.address, month_);
    h.kind = PacketKind::kStandings;
    s.header = h;
    Send(h, common::EncodeStandingsPacket(s));
    state_.sent[member.address] = crc;
  }
  // Members no longer listed are forgotten.
  std::erase_if(state_.sent, [&](const auto& sent) {
    return sent.first != config_.hub && config_.Member(sent.first) == nullptr;
  });
  if (crc != state_.sent[config_.hub] || !platform::FileExists(common::kLeagueStandings)) {
    s.header = Header(config_.hub, month_);
    s.header.kind = PacketKind::kStandings;
    platform::WriteFileAtomic(common::kLeagueStandings, common::EncodeStandingsPacket(s));
    state_.sent[config_.hub] = crc;
  }
  SaveState();
  const std::optional<common::LeagueStandings> shown =
      common::ReadStoredStandings(config_.league, platform::Share::kNone);
  WriteBulletins(shown ? &*shown : nullptr);
  if (shown) WriteIfChanged(kWebPage, MakeStandingsPage(*shown));
}

void Run::WriteBulletins(const common::LeagueStandings* s) {
  const BulletinTexts b = MakeLeagueBulletins(config_.league, s);
  WriteIfChanged(kPlainBulletin, b.plain);
  WriteIfChanged(kAnsiBulletin, b.ansi);
}

RunReport Run::Go() {
  if (!platform::FileExists(common::kLeagueConfigFile)) {
    return Fail("LTLEAGUE.CFG is missing from the door directory " + platform::CurrentDirectory() +
                ": write it as README.md shows");
  }
  const common::LeagueConfigReading reading =
      common::ParseLeagueConfig(platform::ReadLines(common::kLeagueConfigFile));
  if (!reading.problems.empty()) return Fail("LTLEAGUE.CFG " + reading.problems.front());
  config_ = reading.config;
  if (!platform::DirectoryExists(config_.outbound)) {
    return Fail("the outbound " + config_.outbound + " (LTLEAGUE.CFG `outbound`) is not there");
  }
  const std::optional<common::LeagueDate> today = common::LeagueDateOf(clock_.Date());
  if (!today) return Fail("the system date " + clock_.Date() + " is out of the league's range");
  month_ = today->month;
  day_ = today->day;

  platform::File lock;
  try {
    lock = platform::File::Open(kRunLock, platform::OpenMode::kReadWrite, platform::Share::kWrite);
  } catch (const platform::BasicError& e) {
    if (e.code() != platform::error_code::kPermissionDenied) throw;
    Say("another LT_LEAGUE RUN is at work in this directory; nothing done");
    return report_;
  }
  if (platform::FileExists("LETRTIDE.CFG")) {
    const std::vector<std::string> cfg = platform::ReadLines("LETRTIDE.CFG");
    if (!cfg.empty()) hub_board_ = common::TrimBlanks(cfg[0]).substr(0, common::kEntryNameSize);
  }
  state_ = saved_ = ParseLeagueState(ReadIfThere(kStateFile, 64 * 1024 * 1024));
  const std::string cwd = platform::CurrentDirectory();
  out_.emplace(config_.outbound, cwd + "/" + kPacketFolder);

  ListPending();
  TakeInbound();
  if (config_.IsHub()) {
    HubWork();
  } else {
    MemberWork();
  }
  ListPending();
  Say(std::string(config_.IsHub() ? "hub" : "member") + " run done: " + std::to_string(taken_) +
      " packet(s) taken in, " + std::to_string(refused_) + " refused, " + std::to_string(sent_) +
      " sent");
  return report_;
}

}  // namespace

RunReport RunLeague(platform::Clock& clock, std::mt19937& random) {
  Run run(clock, random);
  try {
    return run.Go();
  } catch (const platform::BasicError& e) {
    AppendLeagueEntry(clock, "ERROR", std::string("RUN stopped: ") + e.what());
    RunReport r;
    r.exit_status = 1;
    r.lines.push_back(std::string("LT_LEAGUE: RUN stopped: ") + e.what());
    return r;
  }
}

}  // namespace lt::league
