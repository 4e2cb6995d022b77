#pragma once
// What every fuzz target shares: a private working directory for the files a
// reader reads, a check that stops the run with a message when an invariant
// breaks, and a watch on file descriptors so that a reader that leaks one is
// caught on the input that made it leak.
//
// The working directory is made under $TMPDIR (or /tmp) on first use, becomes
// the current directory (the door's files are found there), and is removed
// with the files in it when the program exits normally. scripts/fuzz.sh also
// points TMPDIR at a directory of its own, so that a run ending in a crash
// leaves nothing behind either.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lt::fuzz {

// Makes the working directory (once) and enters it.
void EnterWorkDir();

// Writes `bytes` as the whole file `name` in the working directory; the file
// keeps its name from one input to the next, so no files pile up.
void PutFile(const std::string& name, std::string_view bytes);
// The whole file, "" when missing.
std::string GetFile(const std::string& name);
void RemoveFile(const std::string& name);

// The fuzzer's bytes as a string.
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Prints `what` and aborts (libFuzzer keeps the input as a crash).
[[noreturn]] void Fail(const char* what, const char* file, int line);

// Notes the lowest free descriptor; Check() fails when it has changed, i.e.
// a descriptor opened meanwhile was not closed.
class DescriptorWatch {
 public:
  DescriptorWatch();
  void Check() const;

 private:
  int lowest_free_;
};

}  // namespace lt::fuzz

#define LT_FUZZ_CHECK(cond) \
  ((cond) ? static_cast<void>(0) : ::lt::fuzz::Fail(#cond, __FILE__, __LINE__))
