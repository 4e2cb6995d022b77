#include "tools/slbc/screen_decompiler.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "common/screen_library.h"
#include "common/screen_text.h"
#include "platform/screen/cp437.h"

namespace lt::tools {

namespace {

constexpr char kEsc = common::kScreenEsc;

// Two digits and the closing zero byte fill buf exactly.
std::string Hex(std::uint8_t b) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", b);
  return buf;
}

std::string Glyph(std::uint8_t b) {
  std::string out;
  platform::AppendUtf8(out, platform::Cp437ToUnicode(b));
  return out;
}

// One piece of a library text.
struct Item {
  enum Kind { kChars, kFg, kBg, kBlank, kPosition, kRaw } kind = kChars;
  std::string bytes;  // kChars: the characters; kRaw: the raw bytes
  // `a` is the colour, the count of blanks or the row; `b` is the column of a position and 0 for
  // the other kinds.
  int a = 0, b = 0;   // command arguments
};

// Cuts the text without judging it: positions off the screen and unnamed colours come out as
// ordinary items, and Run decides how each is written.
std::vector<Item> Split(std::string_view text) {
  using Kind = common::ScreenPiece::Kind;
  std::vector<Item> items;
  // Commands only: tokens are characters here, the writer checks them itself.
  common::ScreenTextLexer lexer(text, common::ScreenDialect::kDirect);
  while (const auto piece = lexer.Next()) {
    switch (piece->kind) {
      case Kind::kText:
      case Kind::kToken:
        items.push_back({Item::kChars, std::string(piece->bytes), 0, 0});
        break;
      case Kind::kForeground:
        items.push_back({Item::kFg, {}, piece->a, 0});
        break;
      case Kind::kBackground:
        items.push_back({Item::kBg, {}, piece->a, 0});
        break;
      case Kind::kBlanks:
        items.push_back({Item::kBlank, {}, piece->a, 0});
        break;
      case Kind::kPosition:
        items.push_back({Item::kPosition, {}, piece->a, piece->b});
        break;
      case Kind::kStrayEsc:  // an unknown command (ESC and the byte after it)
      case Kind::kCut:       // or a cut-off one
        items.push_back({Item::kRaw, std::string(piece->bytes), 0, 0});
        break;
    }
  }
  return items;
}

// Writes source lines while following the compiler's idea of where the
// drawing stands, so that every choice compiles back to the same bytes.
class Writer {
 public:
  explicit Writer(common::ScreenProgram program) : program_(program) {}

  std::string Run(std::string_view text) {
    const std::vector<Item> items = Split(text);
    // items[0] is read below, so an empty text must leave first; it gives a source with no body
    // lines.
    if (text.empty()) return {};
    std::size_t k = 0;
    if (ValidPosition(items[0])) {
      StartLine(items[0], items.size() > 1);
      k = 1;
    } else {
      // Without {here} the compiler would put its implied position command, ESC P 1 1, before the
      // first item and add four bytes.
      line_ = "{here}";  // the first line continues where the drawing stands
      started_ = true;
    }
    for (; k < items.size(); ++k) {
      const Item& it = items[k];
      switch (it.kind) {
        case Item::kChars:
          Chars(it.bytes);
          break;
        case Item::kFg:
          // A foreground directly followed by a background can share one markup, since the
          // compiler writes the two commands in that order: 4 then 1 becomes {red on blue}. The
          // reverse order stays as two markups.
          if (k + 1 < items.size() && items[k + 1].kind == Item::kBg && NamedFg(it.a) && NamedBg(items[k + 1].a) &&
              !(Door() && it.a == 16)) {
            Markup("{" + FgName(it.a) + " on " + BgName(items[k + 1].a) + "}");
            // The background item has been used up here, so the loop must not see it again.
            ++k;
          } else {
            Fg(it.a);
          }
          break;
        case Item::kBg:
          // Byte '0' is named black and byte 00h needs {bg 0}; they must stay apart to compile
          // back. Other values have no markup: 8 becomes {raw 1B 42 08}.
          if (NamedBg(it.a)) {
            Markup("{on " + BgName(it.a) + "}");
          } else if (it.a == 0) {
            Markup("{bg 0}");
          } else {
            Raw({kEsc, 'B', static_cast<char>(it.a)});
          }
          break;
        case Item::kBlank:
          // A run that would pass the edge is kept as raw bytes, because the compiler refuses such
          // a {blank N}.
          if (Fits(it.a)) {
            Markup("{blank " + std::to_string(it.a) + "}");
            pos_col_ += it.a;
          } else {
            Raw({kEsc, 'J', static_cast<char>(it.a)});
          }
          break;
        case Item::kPosition:
          if (ValidPosition(it)) {
            // A position followed directly by another valid one draws nothing on its line, so it
            // has to be spelled out with {at}; an implied start would produce no command.
            StartLine(it, k + 1 < items.size() && !ValidPosition(items[k + 1]));
          } else {
            Raw({kEsc, 'P', static_cast<char>(it.a), static_cast<char>(it.b)});
          }
          break;
        case Item::kRaw:
          Raw(it.bytes);
          break;
      }
    }
    EndLine();
    std::string body;
    for (const std::string& l : lines_) body += l + "\n";
    return body;
  }

 private:
  bool Door() const { return program_ == common::ScreenProgram::kDoor; }

  // Uses the same ranges as the compiler's CheckPosition; a position outside them can be kept only
  // as raw bytes.
  bool ValidPosition(const Item& it) const {
    if (it.kind != Item::kPosition) return false;
    return it.a >= 1 && it.a <= (Door() ? 23 : 25) && it.b >= 1 && it.b <= 80;
  }

  bool NamedFg(int c) const {
    if (c == '0' || (c >= 1 && c <= 15)) return true;
    return !Door() && c >= 16 && c <= 31;
  }
  static bool NamedBg(int c) { return c == '0' || (c >= 1 && c <= 7); }
  static std::string FgName(int c) {
    if (c == '0') return "black";
    if (c >= 16) return "blink " + std::string(common::ColourName(c - 16));
    return std::string(common::ColourName(c));
  }
  static std::string BgName(int c) { return c == '0' ? "black" : std::string(common::ColourName(c)); }

  void Fg(int c) {
    if (Door() && c == 16) {
      Markup("{clear}");
      // The door goes to the top left on a clear, and the compiler follows it, so a position lost
      // after raw bytes is known again.
      pos_row_ = 1;
      pos_col_ = 1;
      known_ = true;
      uncertain_ = false;
    } else if (NamedFg(c)) {
      Markup("{" + FgName(c) + "}");
    } else if (c == 0) {
      Markup("{fg 0}");
    } else {
      Raw({kEsc, 'F', static_cast<char>(c)});
    }
  }

  // Whether `width` cells fit where the compiler thinks the drawing stands.
  bool Fits(int width) const {
    // After raw bytes the compiler stops checking too. So in an overlong setup line the cell for
    // column 81 goes out as {raw ...} and the characters after it are plain again.
    if (!known_ || width <= 0) return true;
    // The last column touched: 3 cells from column 78 end at 80 and fit, except on row 23 of a
    // door screen, where the window would scroll.
    const int last = pos_col_ + width - 1;
    if (last > 80) return false;
    if (Door() && pos_row_ > 23) return false;
    if (Door() && pos_row_ == 23 && last == 80) return false;
    return true;
  }

  // Tells which bytes can stand as a plain glyph. The door refuses control-code glyphs, so there
  // they go out raw; setup screens may show them.
  bool Drawable(std::uint8_t b) const {
    if (b == 0xFF || b == kEsc || b == 0x00) return false;
    if (Door() && (b < 0x20 || b == 0x7F)) return false;
    return true;
  }

  void Chars(const std::string& run) {
    std::size_t i = 0;
    while (i < run.size()) {
      const auto b = static_cast<std::uint8_t>(run[i]);
      if (Door() && b == '@') {
        const std::size_t close = run.find('@', i + 1);
        // The compiler takes @ in a door screen only as part of a token, so any other @ becomes
        // raw byte 40h. Only one byte is passed then, so the @ that ended the failed try can open
        // a real token.
        if (close != std::string::npos && TokenOk(run.substr(i, close - i + 1))) {
          const std::string token = run.substr(i, close - i + 1);
          const bool adj = common::FindScreenToken(token) == common::ScreenToken::kAdj;
          for (char c : token) Put(Glyph(static_cast<std::uint8_t>(c)));
          // ADJ counts as 4 columns whatever the token's own length, just as the compiler counts
          // it.
          pos_col_ += adj ? 4 : static_cast<int>(token.size());
          if (adj) uncertain_ = true;
          i = close + 1;
          continue;
        }
        Raw(std::string(1, '@'));
        ++i;
        continue;
      }
      if (b == 0x00 && !Door() && Fits(1)) {
        Markup("{byte 00}");
        ++pos_col_;
      } else if (b == 0xFF && Fits(1)) {
        Markup("{byte FF}");  // refused when compiled: reported by the caller
        ++pos_col_;
      } else if (!Drawable(b) || !Fits(1)) {
        Raw(std::string(1, static_cast<char>(b)));
      } else if (b == '{') {
        // Two characters in the source, but one cell on the screen.
        Put("{{");
        ++pos_col_;
      } else {
        Put(Glyph(b));
        // Must follow Put, which sets the count back to 0. After several blanks it is therefore 1,
        // which is enough: "ab" and three blanks end as "ab", two blanks and {spaces 1}.
        if (b == ' ') ++trailing_spaces_;
        ++pos_col_;
      }
      ++i;
    }
  }

  // Repeats the compiler's conditions for a token: a known word, no control codes, no FFh, no
  // brace that would read as markup, and room on the row.
  bool TokenOk(const std::string& token) const {
    const auto which = common::FindScreenToken(token);
    if (!which) return false;
    for (char c : token) {
      const auto b = static_cast<std::uint8_t>(c);
      if (b < 0x20 || b == 0x7F || b == 0xFF || b == '{') return false;
    }
    const int width = which == common::ScreenToken::kAdj ? 4 : static_cast<int>(token.size());
    return Fits(width);
  }

  void Put(const std::string& s) {
    // Pending raw bytes come before `s` in the text, so they must be written out first.
    FlushRaw();
    line_ += s;
    trailing_spaces_ = 0;
  }
  void Markup(const std::string& s) {
    FlushRaw();
    line_ += s;
    trailing_spaces_ = 0;
  }
  // Only collects the bytes, so that neighbouring ones share one {raw ...}. The position is
  // unknown from here on, as it is for the compiler.
  void Raw(const std::string& bytes) {
    for (char c : bytes) raw_.push_back(static_cast<char>(c));
    known_ = false;
  }
  void FlushRaw() {
    if (raw_.empty()) return;
    std::string m = "{raw";
    for (char c : raw_) m += " " + Hex(static_cast<std::uint8_t>(c));
    m += "}";
    raw_.clear();
    line_ += m;
    trailing_spaces_ = 0;
  }

  // Starts the source line for a position command. `content_follows`: the
  // next item draws or sets something on this line, so an implied start
  // (possibly after empty lines) produces the command.
  void StartLine(const Item& p, bool content_follows) {
    const bool first = lines_.empty() && !started_;
    if (!first) EndLine();
    started_ = true;
    // The compiler starts a line one row below the start of the previous line, in the same column;
    // the very first line starts at 1,1.
    const int implied_row = first ? 1 : start_row_ + 1;
    const int implied_col = first ? 1 : start_col_;
    if (content_follows && p.b == implied_col && p.a >= implied_row) {
      // Each empty source line moves the implied start down one row without any command. From a
      // line at 5,10 to a position 8,10 there are two of them, for rows 6 and 7.
      for (int r = implied_row; r < p.a; ++r) lines_.emplace_back();
    } else {
      line_ = "{at " + std::to_string(p.a) + "," + std::to_string(p.b) + "}";
    }
    start_row_ = pos_row_ = p.a;
    start_col_ = pos_col_ = p.b;
    known_ = true;
    uncertain_ = false;
  }

  void EndLine() {
    // Pending raw bytes will end the line with a brace, and blanks before a brace are not dropped.
    if (trailing_spaces_ > 0 && raw_.empty()) {
      // The compiler drops blanks at the end of a line: say them explicitly.
      line_.resize(line_.size() - static_cast<std::size_t>(trailing_spaces_));
      line_ += "{spaces " + std::to_string(trailing_spaces_) + "}";
    }
    FlushRaw();
    lines_.push_back(line_);
    line_.clear();
    trailing_spaces_ = 0;
  }

  common::ScreenProgram program_;
  std::vector<std::string> lines_;
  std::string line_;
  std::string raw_;
  int trailing_spaces_ = 0;
  bool started_ = false;
  // The start of the current source line, from which the next implied start is worked out;
  // pos_row_ and pos_col_ tell where the next cell goes.
  int start_row_ = 1, start_col_ = 1;
  int pos_row_ = 1, pos_col_ = 1;
  bool known_ = true;
  bool uncertain_ = false;
};

std::string NameValue(std::string_view stored) {
  const std::string name = common::TrimScreenName(stored);
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(name[i]);
    // ParseName trims the value, so a leading blank must be written as {byte 20}; further blanks
    // behind it are then no longer at the edge.
    if ((b == ' ' && i == 0) || b == 0x00 || b == 0xFF || b == '\t') {
      out += "{byte " + Hex(b) + "}";
    } else if (b == '{') {
      out += "{{";
    } else {
      out += Glyph(b);
    }
  }
  return out;
}

// Runs of other characters become one dash, with none at either end: "MAIN MENU (2)" gives
// "main-menu-2". Bytes from 80h up count as separators.
std::string FileWords(std::string_view stored) {
  std::string out;
  for (char c : common::TrimScreenName(stored)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x80 && std::isalnum(u)) {
      out += static_cast<char>(std::tolower(u));
    } else if (!out.empty() && out.back() != '-') {
      out += '-';
    }
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  return out;
}

}  // namespace

DecompiledScreen DecompileScreen(int number, std::string_view name, std::string_view text,
                                 common::ScreenProgram program, std::string_view origin) {
  DecompiledScreen out;
  char num[8];
  std::snprintf(num, sizeof num, "%03d", number);
  const std::string words = FileWords(name);
  out.file_name = std::string(num) + (words.empty() ? "" : "-" + words) + ".scr";

  std::string header = "# Screen " + std::to_string(number) + ", written back from " + std::string(origin) +
                       " by slbc dump.\n";
  header += "name: " + NameValue(name) + "\n";
  header += std::string("program: ") + (program == common::ScreenProgram::kDoor ? "door" : "setup") + "\n---\n";

  out.source = header + Writer(program).Run(text);
  // Check the round trip; fall back to raw bytes for anything that differs.
  auto check = [&](const std::string& source) -> std::string {
    try {
      const common::CompiledScreen back = common::CompileScreenSource(out.file_name, source);
      if (back.text != text) return "the source does not compile back to the same bytes";
      if (back.name != common::TrimScreenName(name)) return "the name does not come back the same";
      return {};
    } catch (const common::SourceError& e) {
      return "line " + std::to_string(e.line()) + ": " + e.what();
    }
  };
  out.problem = check(out.source);
  if (!out.problem.empty()) {
    std::string raw = "{here}{raw";
    for (char c : text) raw += " " + Hex(static_cast<std::uint8_t>(c));
    raw += "}\n";
    const std::string fallback = header + (text.empty() ? "" : raw);
    const std::string problem = check(fallback);
    if (problem.empty()) {
      out.source = fallback;
      out.problem.clear();
      out.raw_fallback = true;
    }
  }
  return out;
}

}  // namespace lt::tools
