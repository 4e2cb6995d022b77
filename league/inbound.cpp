#include "league/inbound.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/crc32.h"
#include "platform/files/basic_error.h"

namespace lt::league {

namespace {

bool IsPacketName(const std::string& name) {
  if (name.size() != 12 || name[8] != '.') return false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
  }
  std::string ext = name.substr(9);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "ltl";
}

[[noreturn]] void Fail(const std::string& what) {
  throw platform::BasicError(errno == ENOENT ? platform::error_code::kFileNotFound
                                             : platform::error_code::kPermissionDenied,
                             what + ": " + std::strerror(errno));
}

}  // namespace

std::vector<std::string> ListInboundPackets(const std::string& inbound) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(inbound.c_str());
  if (dir == nullptr) Fail("cannot read the inbound " + inbound);
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (IsPacketName(name)) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::string> ReadInboundPacket(const std::string& path, std::size_t limit,
                                             bool& too_large) {
  too_large = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st{};
  std::optional<std::string> bytes;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    if (static_cast<std::uint64_t>(st.st_size) > limit) {
      too_large = true;
    } else {
      std::string data;
      char buffer[65536];
      ssize_t n;
      while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && data.size() <= limit) {
        data.append(buffer, static_cast<std::size_t>(n));
      }
      if (n == 0 && data.size() <= limit) {
        bytes = std::move(data);
      } else if (data.size() > limit) {
        too_large = true;  // grew while being read
      }
    }
  }
  ::close(fd);
  return bytes;
}

std::string MoveInboundPacket(const std::string& inbound, const std::string& name,
                              const char* folder) {
  const std::string dir = inbound + "/" + folder;
  if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) Fail("cannot make " + dir);
  std::string target = name;
  for (int n = 1; n < 1000; ++n) {
    struct stat st{};
    if (::lstat((dir + "/" + target).c_str(), &st) != 0) break;
    target = name + "." + std::to_string(n);
  }
  if (::rename((inbound + "/" + name).c_str(), (dir + "/" + target).c_str()) != 0) {
    Fail("cannot move " + name + " into " + dir);
  }
  return target;
}

std::string PacketFileName(const std::string& unique) {
  char name[13];
  std::snprintf(name, sizeof name, "%08x.ltl", static_cast<unsigned>(common::Crc32(unique)));
  return name;
}

}  // namespace lt::league
