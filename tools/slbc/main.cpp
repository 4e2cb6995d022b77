// slbc: the screen-library compiler.
//   slbc build OUT.SLB SRC...           compile screen sources into a library
//   slbc dump LIB.SLB DIR               write every screen back as sources
//   slbc render LIB.SLB N OUT.ANS [--door] [--cp437]
//                                       one screen as an ANSI picture
// Exit status: 0 done, 1 refused or failed, 2 wrong command line.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/screen_library.h"
#include "common/screen_source.h"
#include "draw/screen_draw.h"
#include "platform/files/basic_error.h"
#include "platform/files/files.h"
#include "platform/screen/text_screen.h"
#include "tools/slbc/screen_decompiler.h"
#include "tools/slbc/screen_preview.h"

namespace {

using namespace lt;

// Returns the status so that a caller can end with `return Usage()`; the text goes to standard
// error.
int Usage() {
  std::cerr << "usage: slbc build OUT.SLB SOURCE.scr...\n"
               "       slbc dump LIB.SLB DIRECTORY\n"
               "       slbc render LIB.SLB NUMBER OUT.ANS [--door] [--cp437]\n";
  return 2;
}

// Binary mode keeps CR LF and high bytes as they are. `out` changes only once the file has opened,
// and an empty file counts as read, leaving `out` empty.
bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Flushing before the test makes a failed buffered write show in the result; a failed open gives
// false as well. Opening already drops the old contents.
bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out.flush());
}

int Build(const std::string& out_path, const std::vector<std::string>& sources) {
  std::vector<common::ScreenEntryData> screens;
  std::map<int, std::string> seen;
  for (const std::string& path : sources) {
    std::string source;
    if (!ReadWholeFile(path, source)) {
      std::cerr << path << ": cannot be read\n";
      return 1;
    }
    try {
      common::CompiledScreen s = common::CompileScreenSource(path, source);
      if (const auto it = seen.find(s.number); it != seen.end()) {
        std::cerr << path << ": screen " << s.number << " is also given by " << it->second << "\n";
        return 1;
      }
      seen.emplace(s.number, path);
      screens.push_back({s.number, s.name, std::move(s.text)});
    } catch (const common::SourceError& e) {
      std::cerr << path;
      if (e.line() > 0) std::cerr << ":" << e.line() << ":" << e.column();
      std::cerr << ": " << e.what() << "\n";
      return 1;
    }
  }
  try {
    platform::WriteFileAtomic(out_path, common::BuildLibrary(screens));
  } catch (const std::exception& e) {
    std::cerr << out_path << ": " << e.what() << "\n";
    return 1;
  }
  return 0;
}

int Dump(const std::string& lib_path, const std::string& dir) {
  const common::ScreenLibraryContents lib = common::ReadScreenLibrary(lib_path);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << dir << ": " << ec.message() << "\n";
    return 1;
  }
  std::vector<common::ScreenEntryData> rebuilt;
  int status = 0;
  for (std::size_t i = 0; i < lib.entries.size(); ++i) {
    const common::ScreenEntry& e = lib.entries[i];
    if (!e.readable) {
      std::cerr << "screen " << e.number << ": damaged entry (text outside the file), left out\n";
      status = 1;
      continue;
    }
    const std::string name = common::TrimScreenName(e.name);
    if (e.length == 0 && name.empty()) continue;  // a number nobody uses
    const tools::DecompiledScreen d =
        tools::DecompileScreen(e.number, e.name, lib.texts[i], common::ProgramOfScreen(e.number),
                               std::filesystem::path(lib_path).filename().string());
    if (!d.problem.empty()) {
      std::cerr << "screen " << e.number << ": " << d.problem << "\n";
      status = 1;
    } else if (d.raw_fallback) {
      std::cerr << "note: screen " << e.number << " was written as raw bytes\n";
    }
    const std::string path = (std::filesystem::path(dir) / d.file_name).string();
    if (!WriteWholeFile(path, d.source)) {
      std::cerr << path << ": cannot be written\n";
      return 1;
    }
    rebuilt.push_back({e.number, name, lib.texts[i]});
  }
  std::string original;
  if (ReadWholeFile(lib_path, original) && status == 0 && common::BuildLibrary(rebuilt) != original) {
    std::cerr << "note: " << lib_path
              << " was not laid out by slbc; rebuilding keeps every text and name but lays the index "
                 "out afresh\n";
  }
  return status;
}

int Render(const std::string& lib_path, const std::string& number, const std::string& out_path, bool door,
           bool cp437) {
  int n = 0;
  try {
    // stoi throws when the argument has no leading number or the number does not fit an int; both
    // end as a usage error.
    n = std::stoi(number);
  } catch (const std::exception&) {
    return Usage();
  }
  const std::string text = common::ReadScreenText(lib_path, n, platform::Share::kNone);
  platform::TextScreen screen;
  if (door) {
    tools::DrawDoorPreview(screen, text, tools::SampleTokenValues());
  } else {
    // The setup branch blanks the whole screen itself, while DrawDoorPreview clears its own window
    // by default.
    screen.Fill(1, 1, platform::TextScreen::kRows, platform::TextScreen::kCols, platform::Cell{' ', 0x07});
    draw::DrawSetupText(screen, text);
  }
  if (!WriteWholeFile(out_path, tools::ScreenToAnsi(screen, cp437))) {
    std::cerr << out_path << ": cannot be written\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  try {
    if (args[0] == "build" && args.size() >= 2) {
      return Build(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    }
    if (args[0] == "dump" && args.size() == 3) return Dump(args[1], args[2]);
    if (args[0] == "render" && args.size() >= 4) {
      bool door = false, cp437 = false;
      for (std::size_t i = 4; i < args.size(); ++i) {
        if (args[i] == "--door") {
          door = true;
        } else if (args[i] == "--cp437") {
          cp437 = true;
        } else {
          return Usage();
        }
      }
      return Render(args[1], args[2], args[3], door, cp437);
    }
  } catch (const platform::BasicError& e) {
    // Codes 53 and 62 get plain words here; other codes keep the exception's own text. The number
    // is printed in either case.
    const char* what = e.code() == 53 ? "no such file" : e.code() == 62 ? "damaged or too short" : e.what();
    std::cerr << "slbc: " << what << " (error " << e.code() << ")\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "slbc: " << e.what() << "\n";
    return 1;
  }
  return Usage();
}
