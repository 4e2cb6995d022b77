// The door side of the sysop's console: its name, its offer, its last word.

#include "doorkit/sysop_console.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "doorkit/error_trap.h"
#include "platform/system/user_name.h"

namespace lt::doorkit {

namespace {

// Turns a node's text into a socket file name and back, offers the console under that name and
// words the closing notice. Both directions share NodeValue and the same prefix and suffix, so a
// name built by ConsoleSocketName is accepted by ConsoleSocketNode. The offer and the notice cut
// the node number back out of the finished name, so the sysop reads the normalized number, not the
// raw node text.
constexpr std::string_view kPrefix = "LTNODE";
constexpr std::string_view kSuffix = ".SOCK";
constexpr long kMaxNode = 65535;

// The value of a run of 1..5 decimal digits, else -1.
long NodeValue(std::string_view digits) {
  // Five digits keep the sum at 99999 or less, so it cannot overflow; the last line then turns
  // away 65536 to 99999.
  if (digits.empty() || digits.size() > 5) return -1;
  long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value <= kMaxNode ? value : -1;
}

}  // namespace

std::string ConsoleSocketName(std::string_view node) {
  while (!node.empty() && node.front() == ' ') node.remove_prefix(1);
  while (!node.empty() && node.back() == ' ') node.remove_suffix(1);
  while (node.size() > 1 && node.front() == '0') node.remove_prefix(1);
  // The trimming above leaves "7" from " 007 " and "0" from "000", so leading zeros do not count
  // towards the five-digit limit.
  const long value = NodeValue(node);
  if (value < 0) return {};
  return std::string(kPrefix) + std::to_string(value) + std::string(kSuffix);
}

int ConsoleSocketNode(std::string_view name) {
  // With "<=" at least one character must stand between prefix and suffix, and the subtractions
  // below cannot wrap around.
  if (name.size() <= kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
      name.substr(name.size() - kSuffix.size()) != kSuffix) {
    return -1;
  }
  const std::string_view digits =
      name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  const long value = NodeValue(digits);
  // Only the name this door makes: no leading zeros.
  if (value < 0 || std::to_string(value) != digits) return -1;
  return static_cast<int>(value);
}

bool OfferSysopConsole(platform::ConsoleServer& server, DoorKit& door) {
  using Status = platform::ListeningSocket::Status;
  const std::string none = "No sysop's console for this visit: ";
  const std::string name = ConsoleSocketName(door.Caller.NodeNumber);
  if (name.empty()) {
    AppendWarning(door, none + "the node \"" + door.Caller.NodeNumber +
                            "\" is no number from 0 to " + std::to_string(kMaxNode));
    return false;
  }
  const std::string node = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  std::string welcome = "Node " + node;
  if (!door.Caller.UserName.empty()) welcome += ": " + door.Caller.UserName;
  const Status status = server.Offer(name, welcome);
  const int error = errno;
  switch (status) {
    case Status::kListening:
      return true;
    case Status::kInUse:
      AppendWarning(door, none + "another running door offers " + name + " (is a second door running as node " +
                              node + "?)");
      break;
    case Status::kHeldByOther:
      AppendWarning(door, none + "a program of the user " + platform::UserNameOf(server.HolderUid()) +
                              ", not of this door's user " + platform::ProgramUserName() +
                              ", listens at " + name +
                              " in the door directory: it is no door of this board's and may pose "
                              "as one to the sysop; remove " + name +
                              " and keep others from writing the door directory");
      break;
    case Status::kNotASocket:
      AppendWarning(door, none + name + " in the door directory is " + server.FoundInstead() +
                              ", not a socket; move it away");
      break;
    case Status::kFailed:
      AppendWarning(door, none + name + " cannot be made in the door directory (" + std::strerror(error) + ")");
      break;
  }
  return false;
}

std::string VisitEndNotice(const DoorKit& door) {
  const std::string name = ConsoleSocketName(door.Caller.NodeNumber);
  // An empty name must not reach substr, which throws when its start lies past the end.
  const std::string node =
      name.empty() ? std::string() : name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  std::string notice = "The visit on node " + node + " has ended";
  const std::string reason = ReasonText(door.ExitReason);
  return notice + (reason.empty() ? "." : ": " + reason + ".");
}

}  // namespace lt::doorkit
