#include "sysopkit/keys.h"

namespace lt::sysopkit {

int KeyNumber(std::string_view pc_key) {
  if (pc_key.empty()) return 0;
  const int first = static_cast<unsigned char>(pc_key[0]);
  if (first == 0 && pc_key.size() >= 2)
    return -static_cast<int>(static_cast<unsigned char>(pc_key[1]));
  return first;
}

}  // namespace lt::sysopkit
