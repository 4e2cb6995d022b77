#include "league/bso_outbound.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/files/basic_error.h"
#include "platform/files/files.h"

namespace lt::league {

BsoOutbound::BsoOutbound(std::string outbound, std::string packets)
    : outbound_(std::move(outbound)), packets_(std::move(packets)) {}

std::string BsoOutbound::WritePacket(const std::string& name, const std::string& bytes) const {
  if (!platform::DirectoryExists(packets_) && ::mkdir(packets_.c_str(), 0755) != 0 &&
      errno != EEXIST) {
    throw platform::BasicError(platform::error_code::kPathNotFound,
                               "cannot make the packet folder " + packets_);
  }
  const std::string path = packets_ + "/" + name;
  platform::WriteFileAtomic(path, bytes);
  return path;
}

bool BsoOutbound::List(const common::NodeAddress& to, const std::string& path, int wait_ms) const {
  const std::string base = outbound_ + "/" + common::OutboundBaseName(to);
  const std::string busy = base + ".bsy";
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  platform::File flag;
  for (;;) {
    try {
      flag = platform::File::Open(busy, platform::OpenMode::kCreateNew);
      break;
    } catch (const platform::BasicError& e) {
      // 70: the flag is there (the mailer is in a session with that board).
      if (e.code() != platform::error_code::kPermissionDenied) throw;
      if (std::chrono::steady_clock::now() >= give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  try {
    flag.Append(std::to_string(::getpid()) + "\n");
    platform::File flow = platform::File::Open(base + ".flo", platform::OpenMode::kAppend);
    // A flow file whose last line lacks its end gets one first.
    const std::uint64_t size = flow.Size();
    const std::string line = "^" + path + "\n";
    flow.Append(size > 0 && flow.ReadAt(size - 1, 1) != "\n" ? "\n" + line : line);
    flow.Close();
  } catch (...) {
    flag.Close();
    platform::RemoveFile(busy);
    throw;
  }
  flag.Close();
  platform::RemoveFile(busy);
  return true;
}

}  // namespace lt::league
