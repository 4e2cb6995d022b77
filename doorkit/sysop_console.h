#pragma once
// The sysop's console of a visit that has no sysop's terminal (a FOSSIL or
// socket run under a board): the door offers its local screen and keyboard
// on a Unix-domain socket in the door directory, one per node, named
// LTNODE<n>.SOCK, for `LETRTIDE SPY` (doorkit/spy_command.h) to attach to.
// The mechanics (owner-only socket, peer check, frames, bounds) are the
// platform's console server (platform/console/console_server.h); this file knows the
// name, when the console is offered and what the sysop is told at the end.

#include <string>
#include <string_view>

#include "doorkit/door_kit.h"
#include "platform/console/console_server.h"
#include "platform/screen/text_screen.h"

namespace lt::doorkit {

// The key on the sysop's terminal that detaches the spy (Ctrl-]); the visit
// goes on. The door never sees it.
inline constexpr std::string_view kSpyDetachKey = "\x1D";

// "LTNODE<n>.SOCK" for a node number 0..65535 given as decimal digits
// (leading blanks and zeros aside), else "": a node text that is no number
// never makes a name.
std::string ConsoleSocketName(std::string_view node);
// The node number of a console socket's file name, or -1 for any other name.
int ConsoleSocketNode(std::string_view file_name);

// Offers the console of the door's node (NodeNumber). False when the node
// text is no number, another running door already offers that node's
// console, a file of that name is no socket, or the socket cannot be made;
// the visit then runs without one, and a warning in BaseName + ".ERR" says
// why.
bool OfferSysopConsole(platform::ConsoleServer& server, DoorKit& door);

// What an attached sysop is told when the visit ends, with the log's reason
// when there is one: "The visit on node 1 has ended: Carrier Dropped."
std::string VisitEndNotice(const DoorKit& door);

}  // namespace lt::doorkit
