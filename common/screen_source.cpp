#include "common/screen_source.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/screen_library.h"
#include "common/screen_numbers.h"
#include "common/screen_text.h"
#include "platform/screen/cp437.h"

namespace lt::common {

namespace {

constexpr char kEsc = common::kScreenEsc;
constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kDoorLastRow = 23;  // rows 24-25 are the door's status lines

constexpr std::array<std::string_view, 16> kColourNames = {
    "black", "blue",        "green",        "cyan",        "red",          "magenta",
    "brown", "white",       "grey",         "bright blue", "bright green", "bright cyan",
    "bright red", "bright magenta", "yellow", "bright white"};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t");
  return std::string(s.substr(b, e - b + 1));
}

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == ' ' || c == '\t') {
      if (!cur.empty()) out.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) out.push_back(std::move(cur));
  return out;
}

// Decodes UTF-8 into code points; throws with the column of a bad sequence.
std::vector<char32_t> DecodeUtf8(std::string_view s, int line) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      throw SourceError(line, static_cast<int>(out.size()) + 1, "the file is not valid UTF-8 text");
    }
    if (i + static_cast<std::size_t>(extra) >= s.size() && extra > 0) {
      throw SourceError(line, static_cast<int>(out.size()) + 1, "the file is not valid UTF-8 text");
    }
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) {
        throw SourceError(line, static_cast<int>(out.size()) + 1, "the file is not valid UTF-8 text");
      }
      cp = cp << 6 | (c & 0x3F);
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      throw SourceError(line, static_cast<int>(out.size()) + 1, "the file is not valid UTF-8 text");
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string ToUtf8(const std::vector<char32_t>& cps, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) platform::AppendUtf8(out, cps[i]);
  return out;
}

std::optional<int> ParseNumber(std::string_view s) {
  if (s.empty() || s.size() > 6) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::optional<int> ParseHexByte(std::string_view s) {
  if (s.size() != 2) return std::nullopt;
  int v = 0;
  for (char c : s) {
    v <<= 4;
    if (c >= '0' && c <= '9') {
      v |= c - '0';
    } else if (c >= 'a' && c <= 'f') {
      v |= c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      v |= c - 'A' + 10;
    } else {
      return std::nullopt;
    }
  }
  return v;
}

// Reads a colour name starting at words[i] (one or two words); advances i.
std::optional<int> ParseColour(const std::vector<std::string>& w, std::size_t& i) {
  if (i >= w.size()) return std::nullopt;
  const std::string& a = w[i];
  if (i + 1 < w.size()) {
    const std::string two = a + " " + w[i + 1];
    static const std::array<std::pair<std::string_view, int>, 16> kTwo = {{
        {"bright blue", 9}, {"light blue", 9}, {"bright green", 10}, {"light green", 10},
        {"bright cyan", 11}, {"light cyan", 11}, {"bright red", 12}, {"light red", 12},
        {"bright magenta", 13}, {"light magenta", 13}, {"bright brown", 14}, {"bright white", 15},
        {"light grey", 7}, {"light gray", 7}, {"dark grey", 8}, {"dark gray", 8}}};
    for (const auto& [name, value] : kTwo) {
      if (two == name) {
        i += 2;
        return value;
      }
    }
  }
  static const std::array<std::pair<std::string_view, int>, 11> kOne = {{
      {"black", 0}, {"blue", 1}, {"green", 2}, {"cyan", 3}, {"red", 4}, {"magenta", 5},
      {"brown", 6}, {"white", 7}, {"grey", 8}, {"gray", 8}, {"yellow", 14}}};
  for (const auto& [name, value] : kOne) {
    if (a == name) {
      ++i;
      return value;
    }
  }
  return std::nullopt;
}

char ColourByte(int colour) {
  return colour == 0 ? '0' : static_cast<char>(colour);
}

// Compiles the body, line by line, tracking where the drawing stands so that
// it can refuse what would land off the screen.
class BodyCompiler {
 public:
  BodyCompiler(ScreenProgram program, int first_line) : program_(program), line_no_(first_line) {}

  void Line(std::string_view raw_line) {
    std::vector<char32_t> cps = DecodeUtf8(raw_line, line_no_);
    // Trailing blanks are not part of the screen (editors strip them).
    while (!cps.empty() && cps.back() == U' ') cps.pop_back();
    cps_ = &cps;

    const Pos start = first_ ? Pos{1, 1} : Pos{start_.row + 1, start_.col};
    first_ = false;
    line_start_ = start;
    pending_start_ = true;
    i_ = 0;
    while (i_ < cps.size()) Item();
    start_ = line_start_;
    ++line_no_;
  }

  const std::string& text() const { return text_; }

 private:
  struct Pos {
    int row = 1, col = 1;
  };

  bool Door() const { return program_ == ScreenProgram::kDoor; }

  [[noreturn]] void Fail(const std::string& message) const {
    throw SourceError(line_no_, static_cast<int>(item_col_) + 1, message);
  }

  // Emits the line's implied position before its first item.
  void BeginItem() {
    if (!pending_start_) return;
    pending_start_ = false;
    CheckPosition(line_start_.row, line_start_.col, "this line starts");
    EmitPosition(line_start_);
  }

  void CheckPosition(int row, int col, const char* what) const {
    if (row < 1 || row > kRows || col < 1 || col > kCols) {
      Fail(std::string(what) + " at row " + std::to_string(row) + ", column " + std::to_string(col) +
           ", outside the screen (rows 1-25, columns 1-80)");
    }
    if (Door() && row > kDoorLastRow) {
      Fail(std::string(what) + " on row " + std::to_string(row) +
           ": door screens never use rows 24-25 (the sysop's status lines)");
    }
  }

  void EmitPosition(Pos p) {
    text_ += kEsc;
    text_ += 'P';
    text_ += static_cast<char>(p.row);
    text_ += static_cast<char>(p.col);
    cur_ = p;
    known_ = true;
    col_uncertain_ = false;
  }

  // Accounts for `width` cells drawn from the current position.
  void Advance(int width, const char* what) {
    if (known_ && width > 0) {
      const int last = cur_.col + width - 1;
      if (last > kCols) {
        Fail(std::string(what) + " runs past column 80 (it would end at column " + std::to_string(last) + ")");
      }
      if (Door() && cur_.row > kDoorLastRow) Fail(std::string(what) + ": door screens never draw on rows 24-25");
      if (Door() && cur_.row == kDoorLastRow && last == kCols) {
        Fail(std::string(what) + " reaches row 23, column 80: the door's window would scroll");
      }
    }
    cur_.col += width;
  }

  void EmitChar(std::uint8_t code) {
    if (code == 0xFF) Fail("byte FFh is not allowed (a telnet program would take it for a command)");
    if (code == 0x1B) Fail("ESC (1Bh) cannot be drawn; use markup for commands");
    if (Door() && (code < 0x20 || code == 0x7F)) {
      Fail("control-code glyphs cannot be used in door screens (the console and terminals act on them)");
    }
    BeginItem();
    Advance(1, "the text");
    text_ += static_cast<char>(code);
  }

  void Item() {
    item_col_ = i_;
    const char32_t c = (*cps_)[i_];
    if (c == U'{') {
      if (i_ + 1 < cps_->size() && (*cps_)[i_ + 1] == U'{') {
        i_ += 2;
        EmitChar('{');
        return;
      }
      Markup();
      return;
    }
    if (c == U'\t') Fail("tab characters are not allowed; use blanks");
    if (c == U'@' && Door()) {
      Token();
      return;
    }
    ++i_;
    EmitChar(CodeOf(c));
  }

  std::uint8_t CodeOf(char32_t c) const {
    const int code = platform::UnicodeToCp437(c);
    if (code < 0) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
      Fail(std::string("the character ") + buf + " is not in the PC character set");
    }
    return static_cast<std::uint8_t>(code);
  }

  void Token() {
    std::size_t end = i_ + 1;
    while (end < cps_->size() && (*cps_)[end] != U'@') {
      if ((*cps_)[end] == U'{') Fail("a token cannot hold markup: write it plainly between its two @ signs");
      if ((*cps_)[end] == U'\t') Fail("tab characters are not allowed; use blanks");
      ++end;
    }
    if (end >= cps_->size()) Fail("this @ has no closing @ on the same line (door screens use @ only for tokens)");
    std::string token;
    for (std::size_t k = i_; k <= end; ++k) {
      const std::uint8_t code = CodeOf((*cps_)[k]);
      if (code < 0x20 || code == 0x7F || code == 0xFF) Fail("a token holds a character the door cannot show");
      token += static_cast<char>(code);
    }
    const auto which = common::FindScreenToken(token);
    const bool adj = which == common::ScreenToken::kAdj;
    if (!which) {
      std::string words;
      for (const std::string_view word : common::kScreenTokenWords) words += " " + std::string(word);
      Fail("the token " + ToUtf8(*cps_, i_, end + 1) + " holds none of the words" + words);
    }
    BeginItem();
    if (adj) {
      // The field is as wide as the number (minutes to midnight, at most 1440).
      Advance(4, "the token");
      col_uncertain_ = true;
    } else {
      Advance(static_cast<int>(token.size()), "the token");
    }
    text_ += token;
    i_ = end + 1;
  }

  void Markup() {
    std::size_t close = i_ + 1;
    while (close < cps_->size() && (*cps_)[close] != U'}') ++close;
    if (close >= cps_->size()) Fail("this { has no closing } on the same line (write {{ for a { itself)");
    std::string inner;
    for (std::size_t k = i_ + 1; k < close; ++k) {
      if ((*cps_)[k] >= 0x80) Fail("unknown markup {" + ToUtf8(*cps_, i_ + 1, close) + "}");
      inner += static_cast<char>((*cps_)[k]);
    }
    i_ = close + 1;
    const std::string body = Trim(inner);
    if (!body.empty() && body[0] == '#') return;  // a comment
    std::string lowered = Lower(body);
    // "at 5,10" and "at 5, 10": the comma separates the two numbers.
    for (char& ch : lowered) {
      if (ch == ',') ch = ' ';
    }
    const std::vector<std::string> w = Words(lowered);
    if (w.empty()) Fail("empty markup {}");
    const std::string& word = w[0];

    if (word == "at") return At(w, body);
    if (word == "here") return Here(w);
    if (word == "skip") return Skip(w);
    if (word == "blank") return Blank(w);
    if (word == "spaces") return Spaces(w);
    if (word == "byte") return Byte(w);
    if (word == "raw") return Raw(w);
    if (word == "clear") return Clear(w);
    if (word == "fg" || word == "bg") return NumericColour(w);
    return NamedColour(w, body);
  }

  int Count(const std::vector<std::string>& w, const char* form, int max) const {
    if (w.size() != 2) Fail(std::string("write ") + form);
    const std::optional<int> n = ParseNumber(w[1]);
    if (!n || *n > max) Fail(std::string("write ") + form + " with N from 0 to " + std::to_string(max));
    return *n;
  }

  void At(const std::vector<std::string>& w, const std::string& body) {
    if (w.size() != 3) Fail("write {at ROW,COL}, not {" + body + "}");
    const std::optional<int> row = ParseNumber(w[1]);
    const std::optional<int> col = ParseNumber(w[2]);
    if (!row || !col) Fail("write {at ROW,COL} with numbers, not {" + body + "}");
    CheckPosition(*row, *col, "{at}");
    // An {at} before anything else of the line is the line's start.
    if (pending_start_) line_start_ = Pos{*row, *col};
    pending_start_ = false;
    EmitPosition(Pos{*row, *col});
  }

  void Here(const std::vector<std::string>& w) {
    if (w.size() != 1) Fail("write {here}");
    if (!pending_start_) Fail("{here} may only begin a line");
    if (!known_) Fail("{here}: after {raw} the position is unknown; begin the line with {at ROW,COL}");
    line_start_ = cur_;
    pending_start_ = false;
  }

  void Skip(const std::vector<std::string>& w) {
    const int n = Count(w, "{skip N}", kCols);
    BeginItem();
    if (!known_) Fail("{skip}: after {raw} the position is unknown; use {at ROW,COL}");
    if (col_uncertain_) Fail("{skip}: after @ADJ@ the column depends on the number; use {at ROW,COL}");
    const Pos to{cur_.row, cur_.col + n};
    CheckPosition(to.row, to.col, "{skip} lands");
    EmitPosition(to);
  }

  void Blank(const std::vector<std::string>& w) {
    const int n = Count(w, "{blank N}", kCols);
    BeginItem();
    Advance(n, "{blank}");
    text_ += kEsc;
    text_ += 'J';
    text_ += static_cast<char>(n);
  }

  void Spaces(const std::vector<std::string>& w) {
    const int n = Count(w, "{spaces N}", kCols);
    BeginItem();
    Advance(n, "{spaces}");
    text_.append(static_cast<std::size_t>(n), ' ');
  }

  void Byte(const std::vector<std::string>& w) {
    if (w.size() != 2) Fail("write {byte HH} with two hex digits");
    const std::optional<int> v = ParseHexByte(w[1]);
    if (!v) Fail("write {byte HH} with two hex digits");
    EmitChar(static_cast<std::uint8_t>(*v));
  }

  void Raw(const std::vector<std::string>& w) {
    if (w.size() < 2) Fail("write {raw HH HH ...} with two hex digits per byte");
    BeginItem();
    for (std::size_t k = 1; k < w.size(); ++k) {
      const std::optional<int> v = ParseHexByte(w[k]);
      if (!v) Fail("write {raw HH HH ...} with two hex digits per byte");
      if (*v == 0xFF) Fail("byte FFh is not allowed (a telnet program would take it for a command)");
      text_ += static_cast<char>(*v);
    }
    known_ = false;
  }

  void Clear(const std::vector<std::string>& w) {
    if (w.size() != 1) Fail("write {clear}");
    if (!Door()) Fail("{clear} is for door screens; the setup program would draw it as a blinking colour");
    BeginItem();
    text_ += kEsc;
    text_ += 'F';
    text_ += static_cast<char>(16);
    cur_ = Pos{1, 1};
    known_ = true;
    col_uncertain_ = false;
  }

  void NumericColour(const std::vector<std::string>& w) {
    const bool fg = w[0] == "fg";
    const int max = fg ? (Door() ? 16 : 31) : 7;
    const int n = Count(w, fg ? "{fg N}" : "{bg N}", max);
    BeginItem();
    text_ += kEsc;
    text_ += fg ? 'F' : 'B';
    text_ += static_cast<char>(n);
    if (fg && n == 16 && Door()) {
      cur_ = Pos{1, 1};
      known_ = true;
      col_uncertain_ = false;
    }
  }

  void NamedColour(const std::vector<std::string>& w, const std::string& body) {
    std::size_t i = 0;
    bool blink = false;
    std::optional<int> fg;
    std::optional<int> bg;
    if (w[i] == "blink") {
      if (Door()) Fail("{blink ...} is for setup screens; the door cannot make text blink");
      blink = true;
      ++i;
    }
    if (i < w.size() && w[i] != "on") {
      fg = ParseColour(w, i);
      if (!fg) Fail("unknown markup or colour {" + body + "} (see the colour names in README.md)");
    }
    if (i < w.size() && w[i] == "on") {
      ++i;
      bg = ParseColour(w, i);
      if (!bg) Fail("unknown background colour in {" + body + "}");
      if (*bg > 7) {
        Fail("backgrounds are the colours 0-7 only (black to white); {" + body + "} asks for a bright one");
      }
    }
    if (i != w.size() || (!fg && !bg) || (blink && !fg)) {
      Fail("unknown markup or colour {" + body + "} (see the colour names in README.md)");
    }
    BeginItem();
    if (fg) {
      text_ += kEsc;
      text_ += 'F';
      text_ += blink ? static_cast<char>(*fg + 16) : ColourByte(*fg);
    }
    if (bg) {
      text_ += kEsc;
      text_ += 'B';
      text_ += ColourByte(*bg);
    }
  }

  ScreenProgram program_;
  int line_no_;
  std::string text_;
  const std::vector<char32_t>* cps_ = nullptr;
  std::size_t i_ = 0;
  std::size_t item_col_ = 0;
  bool first_ = true;
  Pos start_;        // where the previous line started
  Pos line_start_;   // where this line starts
  bool pending_start_ = false;
  Pos cur_;          // where the next cell is drawn
  bool known_ = true;
  bool col_uncertain_ = false;
};

std::string_view BaseName(std::string_view path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string DefaultName(std::string_view path) {
  std::string_view base = BaseName(path);
  if (base.size() > 4 && Lower(base.substr(base.size() - 4)) == ".scr") base.remove_suffix(4);
  const auto dash = base.find('-');
  std::string out;
  if (dash != std::string_view::npos) {
    for (char c : base.substr(dash + 1)) {
      const auto u = static_cast<unsigned char>(c);
      if (u >= 0x80) continue;
      out += (c == '-' || c == '_') ? ' ' : static_cast<char>(std::toupper(u));
    }
  }
  if (out.size() > common::kScreenNameSize) out.resize(common::kScreenNameSize);
  return Trim(out);
}

// The name's value: glyphs, {byte HH} and {{; leading and trailing blanks
// dropped.
std::string ParseName(std::string_view value, int line) {
  const std::vector<char32_t> cps = DecodeUtf8(Trim(value), line);
  std::string out;
  std::size_t i = 0;
  while (i < cps.size()) {
    const int column = static_cast<int>(i) + 7;  // after "name: "
    if (cps[i] == U'{') {
      if (i + 1 < cps.size() && cps[i + 1] == U'{') {
        out += '{';
        i += 2;
        continue;
      }
      std::size_t close = i + 1;
      while (close < cps.size() && cps[close] != U'}') ++close;
      std::string inner;
      for (std::size_t k = i + 1; k < close && k < cps.size(); ++k) inner += static_cast<char>(cps[k] & 0x7F);
      const std::vector<std::string> w = Words(Lower(inner));
      std::optional<int> v;
      if (close < cps.size() && w.size() == 2 && w[0] == "byte") v = ParseHexByte(w[1]);
      if (!v) throw SourceError(line, column, "a name may hold only characters, {byte HH} and {{");
      if (*v == 0xFF) throw SourceError(line, column, "byte FFh is not allowed");
      out += static_cast<char>(*v);
      i = close + 1;
      continue;
    }
    const int code = platform::UnicodeToCp437(cps[i]);
    if (code < 0) throw SourceError(line, column, "a character of the name is not in the PC character set");
    if (code == 0xFF) throw SourceError(line, column, "byte FFh is not allowed");
    out += static_cast<char>(code);
    ++i;
  }
  if (out.size() > common::kScreenNameSize) {
    throw SourceError(line, 1, "the name is longer than 20 characters");
  }
  return out;
}

}  // namespace

std::string_view ColourName(int colour) {
  return kColourNames[static_cast<std::size_t>(colour & 15)];
}

ScreenProgram ProgramOfScreen(int number) {
  // The data editor draws its screens as the setup program does.
  return common::screen::ProgramOfScreen(number) == common::screen::Program::kDoor ? ScreenProgram::kDoor
                                                                                   : ScreenProgram::kSetup;
}

int ScreenNumberFromFileName(std::string_view path) {
  const std::string_view base = BaseName(path);
  std::size_t digits = 0;
  while (digits < base.size() && base[digits] >= '0' && base[digits] <= '9') ++digits;
  const bool shape_ok = digits > 0 && digits <= 3 && digits < base.size() &&
                        (base[digits] == '-' || Lower(base.substr(digits)) == ".scr");
  if (!shape_ok) throw SourceError(0, 0, "the file name must be NNN-words.scr (NNN the screen number)");
  const int n = *ParseNumber(base.substr(0, digits));
  if (n < 1) throw SourceError(0, 0, "screen numbers start at 1");
  return n;
}

CompiledScreen CompileScreenSource(std::string_view path, std::string_view source) {
  CompiledScreen out;
  out.number = ScreenNumberFromFileName(path);
  out.name = DefaultName(path);

  // Split into lines (LF or CR LF); a UTF-8 byte-order mark is skipped.
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < source.size()) {
    std::size_t nl = source.find('\n', pos);
    if (nl == std::string_view::npos) nl = source.size();
    std::string_view line = source.substr(pos, nl - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = nl + 1;
  }

  std::size_t k = 0;
  bool separated = false;
  bool program_set = false;
  for (; k < lines.size(); ++k) {
    const int line_no = static_cast<int>(k) + 1;
    const std::string trimmed = Trim(lines[k]);
    if (trimmed == "---") {
      separated = true;
      ++k;
      break;
    }
    if (trimmed.empty() || trimmed[0] == '#') continue;
    const auto colon = trimmed.find(':');
    if (colon == std::string::npos) {
      throw SourceError(line_no, 1, "header lines are \"name: ...\" or \"program: door|setup\"; "
                                    "the body starts after a line holding ---");
    }
    const std::string key = Lower(Trim(trimmed.substr(0, colon)));
    const std::string value = trimmed.substr(colon + 1);
    if (key == "name") {
      out.name = ParseName(value, line_no);
    } else if (key == "program") {
      const std::string v = Lower(Trim(value));
      if (v == "door") {
        out.program = ScreenProgram::kDoor;
      } else if (v == "setup") {
        out.program = ScreenProgram::kSetup;
      } else {
        throw SourceError(line_no, colon + 2, "program must be door or setup");
      }
      program_set = true;
    } else {
      throw SourceError(line_no, 1, "unknown header setting \"" + key + "\" (name, program)");
    }
  }
  (void)program_set;
  if (!separated) throw SourceError(0, 0, "no line holding --- between the header and the body");

  BodyCompiler body(out.program, static_cast<int>(k) + 1);
  for (; k < lines.size(); ++k) body.Line(lines[k]);
  out.text = body.text();
  if (out.text.size() > common::kMaxScreenTextLength) {
    throw SourceError(0, 0, "the screen is longer than " + std::to_string(common::kMaxScreenTextLength) + " bytes");
  }
  return out;
}

}  // namespace lt::common
