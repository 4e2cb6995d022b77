#pragma once
// Permission cases for tests that may run as root (CI does): root passes
// every permission check, so such a case runs as the user nobody in a forked
// child instead, and as the test's own user otherwise.

#include <sys/types.h>

#include <functional>

namespace lt::test {

// The user nobody (Debian's numbering); files a case works on are given to it.
inline constexpr uid_t kNobodyUid = 65534;

// The result of `check` (0 for success), run as nobody in a child when the
// test runs as root, else here. In the child, 10 means it could not become
// nobody, 12 that `check` threw; -1 is a child that did not exit normally.
int RunAsNobody(const std::function<int()>& check);

}  // namespace lt::test
