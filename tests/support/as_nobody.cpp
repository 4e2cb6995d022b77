// Running a permission case as the user nobody.

#include "tests/support/as_nobody.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lt::test {

int RunAsNobody(const std::function<int()>& check) {
  if (::geteuid() != 0) return check();
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Groups and group id are changed first, because setuid gives up the root rights those two
    // calls need.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyUid) != 0 || ::setuid(kNobodyUid) != 0 ||
        ::geteuid() != kNobodyUid) {
      ::_exit(10);
    }
    int result = 12;
    // An exception must not unwind into the child's copy of the test runner; swallowing it leaves
    // result at 12.
    try {
      result = check();
    } catch (...) {
    }
    ::_exit(result);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace lt::test
