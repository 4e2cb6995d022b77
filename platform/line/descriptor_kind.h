#pragma once
// What an inherited file descriptor is: the board may hand the door its
// caller's line by number, and the door makes sure the number names an open
// descriptor of the kind the board says before it uses it.

namespace lt::platform {

enum class DescriptorKind {
  kClosed,    // not an open descriptor (or a negative number)
  kSocket,    // a socket
  kTerminal,  // a terminal device (a serial port, a pseudo-terminal)
  kOther,     // a file, a pipe, another device
};

DescriptorKind KindOfDescriptor(int fd);

}  // namespace lt::platform
