// demo_data: writes the node table of the bundled demo door directory.
//   demo_data OUT_DIR
// The configuration itself is shipped as text (data/demo/LETRTIDE.CFG).

#include <cstdio>
#include <exception>
#include <string>

#include "common/node_table.h"
#include "platform/files/files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demo_data OUT_DIR\n");
    return 2;
  }
  try {
    const std::string path = std::string(argv[1]) + "/" + lt::common::kNodeTableName;
    lt::platform::WriteFileAtomic(path, lt::common::NewNodeTable());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "demo_data: %s\n", e.what());
    return 1;
  }
  return 0;
}
