#pragma once
// Sending a file through the mailer's BSO outbound: the file is written whole
// under a temporary name in the league's packet folder and renamed, then its
// path is added to the flow file of the addressee ("<net><node>.flo", see
// league_address.h) with the '^' prefix (the mailer deletes it once sent).
// The flow file is changed only while this program holds the addressee's busy
// flag ("<net><node>.bsy", made exclusively, removed afterwards), the lock
// every mailer of the convention honours; while the mailer holds it (a
// session with that board is on), the file is not listed yet and the caller
// keeps it to list later.

#include <string>

#include "common/league_address.h"

namespace lt::league {

class BsoOutbound {
 public:
  // `outbound`: the mailer's outbound folder; `packets`: an absolute folder
  // of ours for the files until the mailer has sent them.
  BsoOutbound(std::string outbound, std::string packets);

  // Writes `bytes` as packets/<name> (temporary name, then rename) and
  // returns its absolute path. platform::BasicError on a file failure.
  std::string WritePacket(const std::string& name, const std::string& bytes) const;

  // Adds `path` to the addressee's flow file under its busy flag; false when
  // the flag stays taken (by the mailer) for `wait_ms`, nothing changed then.
  bool List(const common::NodeAddress& to, const std::string& path, int wait_ms = 2000) const;

  const std::string& packets() const { return packets_; }

 private:
  std::string outbound_;
  std::string packets_;
};

}  // namespace lt::league
