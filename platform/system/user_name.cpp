#include "platform/system/user_name.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace lt::platform {

std::string UserNameOf(uid_t uid) {
  const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_name != nullptr && found->pw_name[0] != '\0') {
    return found->pw_name;
  }
  return std::to_string(uid);
}

std::string ProgramUserName() { return UserNameOf(::geteuid()); }

}  // namespace lt::platform
