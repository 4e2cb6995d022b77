#pragma once
// Users as the sysop knows them: by their login names.

#include <sys/types.h>

#include <string>

namespace lt::platform {

// The login name of the user `uid`, or the number where the system has no
// name for it.
std::string UserNameOf(uid_t uid);

// The user the program runs as (its effective user), by name.
std::string ProgramUserName();

}  // namespace lt::platform
