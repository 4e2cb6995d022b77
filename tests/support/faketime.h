#pragma once
// Where faketime's preload library is. Tests move a program's clock by
// starting it with LD_PRELOAD set to this library and FAKETIME to the time;
// the faketime program would stand between the test and the program as a
// parent process of its own, and leaves named semaphores behind when killed.

#include <unistd.h>

#include <string>

namespace lt::test {

// The library's path, "" when faketime is not installed.
inline std::string FaketimeLibrary() {
  for (const char* p : {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                        "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
                        "/usr/lib/faketime/libfaketime.so.1", "/usr/local/lib/faketime/libfaketime.so.1",
                        "/usr/lib64/faketime/libfaketime.so.1"}) {
    if (::access(p, R_OK) == 0) return p;
  }
  return {};
}
inline bool HaveFaketime() { return !FaketimeLibrary().empty(); }

}  // namespace lt::test
