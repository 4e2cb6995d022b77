// The source tree's include rules, read from the files themselves: nothing
// includes upward across the layers, no program includes another program's
// files, and no two files (a header and its source count as one) include
// each other, directly or round a longer loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace lt::test {
namespace {

namespace fs = std::filesystem;

// Each part of the production code and what it may include besides itself.
// Libraries from the bottom up, then the programs: the door (game/ on the
// door kit), the sysop's programs on their kit, and the tools and the data
// makers, each folder under tools/ and data/ a program of its own.
const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"platform", {}},
    {"common", {"platform"}},
    {"draw", {"common", "platform"}},
    {"doorkit", {"common", "platform"}},
    {"sysopkit", {"draw", "common", "platform"}},
    {"game", {"doorkit", "common", "platform"}},
    {"setup", {"sysopkit", "draw", "common", "platform"}},
    {"editor", {"sysopkit", "draw", "common", "platform"}},
    {"league", {"sysopkit", "draw", "common", "platform"}},
    {"tools/*", {"draw", "common", "platform"}},
    {"data/*", {"draw", "common", "platform"}},
};

// Folders that hold no production code: tests, benchmarks and fuzz targets
// may use every part; only the loop rule holds for them.
const std::set<std::string> kTestFolders = {"tests", "bench", "fuzz"};

bool IsSource(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

// "tools/slbc/main.cpp" -> "tools/slbc"; "game/board.h" -> "game".
std::string PartOf(const std::string& path) {
  const std::size_t slash = path.find('/');
  const std::string top = path.substr(0, slash);
  if (top == "tools" || top == "data") {
    const std::size_t second = path.find('/', slash + 1);
    return second == std::string::npos ? top : path.substr(0, second);
  }
  return top;
}

// The rule for a part: "tools/slbc" follows "tools/*".
const std::set<std::string>* RuleOf(const std::string& part) {
  auto it = kMayInclude.find(part);
  if (it == kMayInclude.end()) it = kMayInclude.find(part.substr(0, part.find('/')) + "/*");
  return it == kMayInclude.end() ? nullptr : &it->second;
}

struct Include {
  std::string from;  // relative paths from the source root
  std::string to;
  int line;
};

// Every quoted include of the tree's sources that names a file of the tree.
std::vector<Include> ReadIncludes(const fs::path& root) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> includes;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() && (name.rfind("build", 0) == 0 || name[0] == '.')) {
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file() || !IsSource(it->path())) continue;
    const std::string from = fs::relative(it->path(), root).generic_string();
    std::ifstream in(it->path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      std::smatch m;
      if (text.find("include") != std::string::npos && std::regex_search(text, m, kInclude) && fs::exists(root / m[1].str())) {
        includes.push_back({from, m[1].str(), n});
      }
    }
  }
  return includes;
}

std::string Where(const Include& i) { return i.from + ":" + std::to_string(i.line) + " includes " + i.to; }

// The layer and program breaches among `includes`.
std::vector<std::string> LayerBreaches(const std::vector<Include>& includes) {
  std::vector<std::string> breaches;
  for (const Include& i : includes) {
    const std::string from = PartOf(i.from);
    if (kTestFolders.count(from.substr(0, from.find('/'))) != 0) continue;
    const std::string to = PartOf(i.to);
    if (to == from) continue;
    const std::set<std::string>* rule = RuleOf(from);
    if (rule == nullptr) {
      breaches.push_back(i.from + ": the folder " + from + " has no place in the layers (kMayInclude)");
    } else if (rule->count(to) == 0) {
      breaches.push_back(Where(i) + ": " + from + " may not include " + to);
    }
  }
  std::sort(breaches.begin(), breaches.end());
  breaches.erase(std::unique(breaches.begin(), breaches.end()), breaches.end());
  return breaches;
}

// "common/quote_layout.cpp" and ".h" are the one unit "common/quote_layout".
std::string UnitOf(const std::string& path) { return path.substr(0, path.rfind('.')); }

// The loops among the units (strongly connected groups of two or more),
// each as its members with the includes that close it.
std::vector<std::string> IncludeLoops(const std::vector<Include>& includes) {
  std::map<std::string, std::set<std::string>> edges;
  std::map<std::pair<std::string, std::string>, std::string> why;
  for (const Include& i : includes) {
    const std::string a = UnitOf(i.from), b = UnitOf(i.to);
    if (a == b) continue;
    edges[a].insert(b);
    edges[b];
    why.emplace(std::make_pair(a, b), Where(i));
  }
  // Tarjan's algorithm.
  std::map<std::string, int> index, low;
  std::vector<std::string> stack;
  std::set<std::string> on_stack;
  std::vector<std::string> loops;
  int next = 0;
  std::function<void(const std::string&)> visit = [&](const std::string& v) {
    index[v] = low[v] = next++;
    stack.push_back(v);
    on_stack.insert(v);
    for (const std::string& w : edges[v]) {
      if (index.count(w) == 0) {
        visit(w);
        low[v] = std::min(low[v], low[w]);
      } else if (on_stack.count(w) != 0) {
        low[v] = std::min(low[v], index[w]);
      }
    }
    if (low[v] != index[v]) return;
    std::set<std::string> group;
    std::string w;
    do {
      w = stack.back();
      stack.pop_back();
      on_stack.erase(w);
      group.insert(w);
    } while (w != v);
    if (group.size() < 2) return;
    std::string loop = "a loop:";
    for (const std::string& a : group) {
      for (const std::string& b : edges[a]) {
        if (group.count(b) != 0) loop += "\n    " + why[{a, b}];
      }
    }
    loops.push_back(loop);
  };
  for (const auto& [v, out] : edges) {
    if (index.count(v) == 0) visit(v);
  }
  return loops;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "  " + l + "\n";
  return out;
}

TEST(IncludeRules, TheCheckFindsWhatItLooksFor) {
  // A small tree of units with every kind of breach, as ReadIncludes would
  // give it.
  const std::vector<Include> tree = {
      {"common/a.cpp", "common/b.h", 3},     {"common/b.cpp", "common/a.h", 4},      // a loop
      {"common/c.h", "doorkit/d.h", 5},                                              // upward
      {"editor/e.cpp", "setup/f.h", 6},                                              // program
      {"tools/slbc/g.cpp", "tools/quotes/h.h", 7},                                   // program
      {"game/i.cpp", "doorkit/j.h", 8},      {"tests/x/t.cpp", "game/i.h", 9},        // allowed
      {"scratch/k.cpp", "common/a.h", 10},                                           // no place
  };
  EXPECT_EQ(LayerBreaches(tree),
            (std::vector<std::string>{
                "common/c.h:5 includes doorkit/d.h: common may not include doorkit",
                "editor/e.cpp:6 includes setup/f.h: editor may not include setup",
                "scratch/k.cpp: the folder scratch has no place in the layers (kMayInclude)",
                "tools/slbc/g.cpp:7 includes tools/quotes/h.h: tools/slbc may not include tools/quotes",
            }));
  EXPECT_EQ(IncludeLoops(tree),
            (std::vector<std::string>{"a loop:\n    common/a.cpp:3 includes common/b.h\n"
                                      "    common/b.cpp:4 includes common/a.h"}));
}

TEST(IncludeRules, TheSourceTreeKeepsThem) {
  const std::vector<Include> includes = ReadIncludes(LT_SOURCE_DIR);
  ASSERT_GT(includes.size(), 500u) << "the sources were not found under " << LT_SOURCE_DIR;
  const std::vector<std::string> breaches = LayerBreaches(includes);
  EXPECT_TRUE(breaches.empty()) << "includes across the layers or between programs:\n" << Joined(breaches);
  const std::vector<std::string> loops = IncludeLoops(includes);
  EXPECT_TRUE(loops.empty()) << "files that include each other:\n" << Joined(loops);
}

}  // namespace
}  // namespace lt::test
