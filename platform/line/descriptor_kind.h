#pragma once
// What an inherited file descriptor is: the board may hand the door its
// caller's line by number, and the door makes sure the number names an open
// descriptor of the kind the board says before it uses it.

#include <string>

namespace lt::platform {

enum class DescriptorKind {
  kClosed,    // not an open descriptor (or a negative number)
  kSocket,    // a socket
  kTerminal,  // a terminal device (a serial port, a pseudo-terminal)
  kPipe,      // a pipe or a named pipe
  kOther,     // a file, a directory, another device (/dev/null)
};

DescriptorKind KindOfDescriptor(int fd);

// What an open descriptor is, in plain words for a sysop: "closed", "the
// file /x/y", "the directory /x", "/dev/null, a device that is no terminal",
// "a pipe", "a socket", "the terminal /dev/pts/3".
std::string DescribeDescriptor(int fd);

}  // namespace lt::platform
