#pragma once
// Whether this program may write a file, asked before a visit depends on it.
//
// WriteProblem tells without changing anything: an existing file is opened
// for writing (not created, not truncated, not blocking on a FIFO) and closed
// again; a missing one must be creatable, so its directory is asked (an
// unnamed file made there with O_TMPFILE, or where the file system has none,
// the directory's permission for the effective user). The name is looked up
// as every file of the door is (platform/files/files.h: case-insensitive).

#include <string>
#include <string_view>

namespace lt::platform {

// "" when the program may write (or create) `path`; else what stands in the
// way, in a few words ("Permission denied", "a directory, not a file",
// "Read-only file system").
std::string WriteProblem(std::string_view path);

// "" when files may be made, renamed and removed in the directory `dir`;
// else what stands in the way.
std::string DirectoryWriteProblem(std::string_view dir);

}  // namespace lt::platform
