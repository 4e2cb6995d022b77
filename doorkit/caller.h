#pragma once
// Who is calling and on which line: what the drop file and the command line
// say of the caller, kept by the door kit for the visit.

#include <string>

namespace lt::doorkit {

// The caller and the node, as the drop file and the command line give them.
struct CallerInfo {
  std::string UserName;
  std::string ConnectSpeed;
  std::string NodeNumber;
  std::string DropFilePath;
};

// The caller's line.
struct CallerLine {
  // DOOR32.SYS: the caller's line the board handed over by number, 1 a
  // serial device or 2 a connected socket, and the descriptor; 0 and -1 when
  // the line is the UART or standard input and output.
  int LineCommType = 0;
  int LineDescriptor = -1;
  int UseFossil = 0;  // -1 asked for on the command line; then the driver's answer
  int PortOpen = 0;   // -1 once the line is open
};

}  // namespace lt::doorkit
