#pragma once
// A fresh directory for one test, made the current directory for the test's
// length (the door's files live in the current directory), removed with
// everything in it afterwards.

#include <string>
#include <string_view>

namespace lt::test {

class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// Whole-file helpers for fixtures (bytes as they are, no line-end changes).
void WriteBytes(const std::string& path, std::string_view bytes);
std::string ReadBytes(const std::string& path);  // "" when missing
bool Exists(const std::string& path);

}  // namespace lt::test
