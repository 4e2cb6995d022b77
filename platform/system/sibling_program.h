#pragma once
// Starting a companion program in this one's place: the program is looked for
// in the directory of the running executable only (never through PATH or the
// current directory) and started with execv, without arguments; the current
// directory and the environment are kept.

#include <string>
#include <string_view>

namespace lt::platform {

// The directory holding the running executable ("" when it cannot be told).
std::string ExecutableDirectory();

// Replaces this program with `name` from ExecutableDirectory(). Signal
// handlers are put back to their defaults first and reinstalled when the
// start fails. Returns only by throwing BasicError: 53 when the program is not
// there, 70 when it may not be run, another code otherwise.
[[noreturn]] void ExecSibling(std::string_view name);

}  // namespace lt::platform
