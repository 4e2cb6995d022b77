// The quotes tool, run as the build runs it.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/quote_file.h"
#include "common/quote_record.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using lt::common::kBlockCell;
using lt::common::QuoteRecord;

// One run's result. The status stays -1 unless the command exited by itself, so a test that
// expects 0, 1 or 2 cannot pass on a run that never got that far.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

using lt::test::ReadBytes;
using lt::test::WriteBytes;

// Runs the built tool through the shell, with each test in a temporary directory that dir_ creates
// before the test body and removes after it. Files made by one test are therefore never seen by
// the next, but several runs within one test share the directory.
class QuotesToolTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return dir_.path() + "/" + name; }

  // Makes one shell word of any text. Inside single quotes the shell leaves everything alone but
  // the quote itself, so that one closes the word, adds an escaped quote and opens it again: it's
  // becomes 'it'\''s'.
  static std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char ch : text) quoted += (ch == '\'') ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
  }

  ToolRun Quotes(const std::vector<std::string>& args) const {
    std::string command = Quote(std::string(LT_TOOLS_DIR) + "/quotes/quotes");
    for (const std::string& arg : args) command += " " + Quote(arg);
    // The two streams go to fixed names in the test's directory, and each run overwrites them.
    // They are read into the result before returning, so an earlier ToolRun keeps its text when
    // the tool runs again.
    command += " >" + Quote(PathOf("stdout")) + " 2>" + Quote(PathOf("stderr"));
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadBytes(PathOf("stdout"));
    run.err = ReadBytes(PathOf("stderr"));
    return run;
  }


  // `count` different quotations that reach the marks, each by its own
  // writer ("Writer AA", "Writer BA", ...), one a line.
  static std::string Fillers(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
      // The first letter turns fastest: 0 gives AA, 1 gives BA, 25 gives ZA, 26 gives AB and 29
      // gives DB. The pairs stay different up to a count of 676; beyond that the second character
      // leaves the alphabet.
      const std::string x{static_cast<char>('A' + i % 26), static_cast<char>('A' + i / 26)};
      lines += "Quiet rivers run deep under the old " + x + " bridge at night | Writer " + x + "\n";
    }
    return lines;
  }

  // A list whose first quotation is `first`, made up to a month with fillers.
  std::string ListWith(const std::string& first) const {
    const std::string path = PathOf("list.txt");
    // One quotation and 30 fillers make 31, the fewest the tool accepts. `first` becomes record 1,
    // and filler i becomes record i + 2, so Writer AA is record 2; the tests that patch bytes
    // count on this.
    WriteBytes(path, first + "\n" + Fillers(30));
    return path;
  }

  // Builds a list and returns its first record.
  QuoteRecord BuildFirst(const std::string& line) {
    const std::string out = PathOf("OUT.QTS");
    const ToolRun run = Quotes({"build", out, ListWith(line), "--seed", "42"});
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
    // function that returns a record. A failed build is reported with the tool's own message.
    EXPECT_EQ(run.status, 0) << run.err;
    return lt::common::ReadQuoteRecord(out, 1, lt::platform::Share::kNone);
  }

  lt::test::ScopedTempDir dir_;
};

// Four rows of 24 written with '#' for a block.
std::string Field(const std::vector<std::string>& rows) {
  // Joins the rows without separators, as the record's 96 cells are laid out, and puts the game's
  // block character where the picture has '#'. The width check catches a miscounted picture, which
  // would otherwise shift every row below it.
  std::string field;
  for (const std::string& row : rows) {
    EXPECT_EQ(row.size(), 24u) << row;
    for (const char ch : row) field += (ch == '#') ? kBlockCell : ch;
  }
  return field;
}

// The cells of column c from top to bottom, blocks included. Rows lie 24 apart, so column 7 is
// cells 7, 31, 55 and 79; for the Franklin case below that reads W, I, block, W.
std::string Column(const std::string& field, int c) {
  std::string letters;
  for (int r = 0; r < 4; ++r) letters += field[static_cast<std::size_t>(r * 24 + c)];
  return letters;
}

TEST_F(QuotesToolTest, LaysWordsOutWholeCentredAndSeparatedByOneBlock) {
  struct Case {
    const char* line;
    std::vector<std::string> rows;
  };
  // clang-format off
  const std::vector<Case> cases = {
      // Four rows: every letter shares its column.
      {"Well done is better than well said, and the old sailor knew it well. | Writer",
       {"##WELL#DONE#IS#BETTER###",
        "#####THAN#WELL#SAID#####",
        "######AND#THE#OLD#######",
        "##SAILOR#KNEW#IT#WELL###"}},
      // Of the cuts into rows, the one with the fewest letters alone in
      // their column (here none), then the one with more rows.
      {"Knowing others is wisdom; knowing yourself is enlightenment. | Lao Tzu",
       {"#####KNOWING#OTHERS#####",
        "#######IS#WISDOM########",
        "####KNOWING#YOURSELF####",
        "####IS#ENLIGHTENMENT####"}},
      // Apostrophes drop out inside words, hyphens part them, case folds.
      {"Don't count ninety-nine chickens before they are hatched, my friend! | Proverb",
       {"###DONT#COUNT#NINETY####",
        "#####NINE#CHICKENS######",
        "####BEFORE#THEY#ARE#####",
        "###HATCHED#MY#FRIEND####"}},
      // A 24-letter word fills a row alone.
      {"aa bb cc dd ee ff gg hh abcdefghijklmnopqrstuvwx i j k l m n o p q r s t u v | x",
       {"AA#BB#CC#DD#EE#FF#GG#HH#",
        "ABCDEFGHIJKLMNOPQRSTUVWX",
        "########I#J#K#L#########",
        "##M#N#O#P#Q#R#S#T#U#V###"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const QuoteRecord record = BuildFirst(c.line);
    EXPECT_EQ(record.solution, Field(c.rows));
    const std::string author = std::string(c.line).substr(std::string(c.line).find('|') + 2);
    EXPECT_EQ(record.text, author + std::string(30 - author.size(), ' '));
    EXPECT_TRUE(lt::common::CheckQuoteRecord(record).empty());
  }
}

// The letters of grid column c (0-based) from the top, blocks left out.
std::string GridLetters(const QuoteRecord& record, int c) {
  // Gives the column's answer letters in order: W, I, block, W becomes WIW. The length of the
  // result is also how many pool cells of that column must hold letters.
  std::string letters;
  for (const char ch : Column(record.solution, c)) {
    if (ch != kBlockCell) letters += ch;
  }
  return letters;
}

TEST_F(QuotesToolTest, PoolColumnsHoldTheirLettersFromTheTop) {
  const QuoteRecord record = BuildFirst(
      "Some are born great, some achieve greatness, and some have greatness thrust "
      "upon them. | William Shakespeare");
  ASSERT_TRUE(lt::common::CheckQuoteRecord(record).empty());
  for (int c = 0; c < 24; ++c) {
    SCOPED_TRACE(c + 1);
    // Only the place of the blocks is compared here, not the order of the letters. A column with
    // three grid letters must have its one block in pool row 4; a full column leaves an empty
    // string on both sides.
    const std::string grid_letters = GridLetters(record, c);
    // Letters first, blocks below them.
    EXPECT_EQ(Column(record.pool, c).substr(grid_letters.size()),
              std::string(4 - grid_letters.size(), kBlockCell));
  }
}

// The order of a column's pool letters tells nothing of the answer: a column
// of two different letters shows them in the answer's order or the other way
// round, about as often each. (A rule that never kept the answer's order
// would hand over every such column: the answer would be the pool reversed.)
// Only a pool that reads the whole answer column by column is never made.
TEST_F(QuotesToolTest, PoolOrderGivesNothingAway) {
  // Uses the project's own list, as a share of kept and turned columns needs many records to mean
  // anything. The fixed seed makes the counts the same at each run.
  const std::string list = std::string(LT_SOURCE_DIR) + "/data/quotes/quotes.txt";
  const std::string qts = PathOf("A.QTS");
  ASSERT_EQ(Quotes({"build", qts, list, "--seed", "1867"}).status, 0);
  int kept = 0;
  int turned = 0;
  for (int n = 1; n <= lt::common::CountQuoteRecords(qts); ++n) {
    SCOPED_TRACE(n);
    const QuoteRecord record = lt::common::ReadQuoteRecord(qts, n, lt::platform::Share::kNone);
    // whole_answer falls at the first column whose pool differs from the grid. could_differ stays
    // false when no column has two different letters; such a pool has only one order and cannot be
    // blamed for showing the answer.
    bool whole_answer = true;
    bool could_differ = false;
    for (int c = 0; c < 24; ++c) {
      const std::string grid_letters = GridLetters(record, c);
      const std::string pool = Column(record.pool, c).substr(0, grid_letters.size());
      // A column such as EE or a single letter reads the same in any order, so it says nothing
      // about the scrambling and would count as kept each time.
      if (std::set<char>(grid_letters.begin(), grid_letters.end()).size() < 2) continue;
      could_differ = true;
      if (pool != grid_letters) whole_answer = false;
      // Two different letters have just two orders, so a pool that is not the grid's order is its
      // reverse. Columns of three or four letters have more orders and are left out of the count,
      // though they still bear on whole_answer.
      if (grid_letters.size() == 2) ++(pool == grid_letters ? kept : turned);
    }
    EXPECT_FALSE(could_differ && whole_answer) << "the pool reads the answer";
  }
  const int pairs = kept + turned;
  // The minimum keeps the shares below from resting on a handful of columns. Each order must then
  // hold more than two fifths: of 250 pairs, at least 101 kept and at least 101 turned.
  ASSERT_GT(pairs, 200);
  EXPECT_GT(kept, pairs * 2 / 5) << kept << " of " << pairs << " kept their order";
  EXPECT_GT(turned, pairs * 2 / 5) << turned << " of " << pairs << " turned round";
}

TEST_F(QuotesToolTest, RefusesWhatDoesNotFitAndNamesTheLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"Antidisestablishmentarianism is long. | X",
       "the word ANTIDISESTABLISHMENTARIANISM has 28 letters; a row holds 24"},
      {"one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
       "fifteen sixteen seventeen eighteen nineteen twenty | X",
       "the quotation needs 6 rows of 24 cells; the grid has 4"},
      {"Catch twenty 2 fish. | X", "the quotation holds the digit '2'; write numbers out in words"},
      {"Salt & pepper. | X",
       "the quotation holds '&', which is neither a letter A-Z nor punctuation the list drops"},
      // UTF-8 is named as its character: one the PC has but the board does
      // not, one the PC character set lacks; a lone high byte by its value.
      {"Caf\xc3\xa9 au lait. | X",
       "the quotation holds '\xc3\xa9' (U+00E9), which is neither a letter A-Z nor punctuation "
       "the list drops"},
      {"It\xe2\x80\x99s late. | X",
       "the quotation holds '\xe2\x80\x99' (U+2019), which the PC character set does not have"},
      {"Caf\x82 au lait. | X",
       "the quotation holds byte 130, which is neither a letter A-Z nor punctuation the list drops"},
      {"Fine words. | Ren\xc3\xa9", "the author holds '\xc3\xa9' (U+00E9); only printable ASCII fits"},
      {"No author here.", "no '|' between the quotation and its author"},
      {"Fine words. | An author whose name is far too long",
       "the author has 36 characters; the record holds 30"},
      {"... !!! | X", "the quotation holds no letters"},
      // Below the marks of a worthwhile puzzle: a short saying leaves the
      // board to blocks.
      {"Lost time is never found again. | Benjamin Franklin",
       "the quotation has 25 letters; a puzzle needs at least 40"},
      {"Know thyself. | Inscription at Delphi",
       "the letters fill 2 rows of the grid; a puzzle needs at least 3"},
      {"Character is destiny. | Heraclitus",
       "2 of 18 letters stand alone in their column (88 % share one); a puzzle needs at least "
       "90 %"},
      // The quotation of line 3 again, punctuated and attributed otherwise.
      {"Well, done is better than well said and the old sailor knew it, well! | B. F.",
       "the quotation of record 1 again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string list =
        "# my quotations\n\nWell done is better than well said, and the old sailor knew it well. "
        "| Writer\r\n";
    list += c.line;
    list += "\n";
    list += Fillers(31);
    const std::string list_path = PathOf("list.txt");
    WriteBytes(list_path, list);
    const std::string out = PathOf("OUT.QTS");
    fs::remove(out);
    const ToolRun run = Quotes({"build", out, list_path, "--seed", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(list_path + ":4: " + c.message), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

// A sysop's own list with a short saying, one over the grid, a repeat and a
// line pasted from a word processor: every refused line is named with its
// reason in one run, and an earlier quote file is left exactly as it was.
TEST_F(QuotesToolTest, ASysopsListIsRefusedLineByLineAndNothingIsWritten) {
  const std::string list =
      Fillers(31) +
      "Lost time is never found again. | Benjamin Franklin\n"
      "one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
      "fifteen sixteen seventeen eighteen nineteen twenty | X\n"
      "Quiet rivers run deep under the old AA bridge at night! | Someone Else\n"
      "Don\xe2\x80\x99t count your chickens before they are hatched, my friend. | Proverb\n";
  WriteBytes(PathOf("list.txt"), list);
  const std::string before = "an earlier quote file";
  WriteBytes(PathOf("OUT.QTS"), before);
  const ToolRun run = Quotes({"build", PathOf("OUT.QTS"), PathOf("list.txt"), "--seed", "1"});
  EXPECT_EQ(run.status, 1);
  const std::string at = PathOf("list.txt") + ":";
  EXPECT_EQ(run.err,
            at + "33: the quotation needs 6 rows of 24 cells; the grid has 4\n" + at +
                "35: the quotation holds '\xe2\x80\x99' (U+2019), which the PC character set does "
                "not have\n" +
                at + "32: the quotation has 25 letters; a puzzle needs at least 40\n" + at +
                "34: the quotation of record 1 again\n"
                "quotes: 4 quotation(s) refused; " +
                PathOf("OUT.QTS") + " not written\n");
  EXPECT_EQ(ReadBytes(PathOf("OUT.QTS")), before);
}

// An author may hold a tenth of the library: 3 of 33 records, not 4 of 34.
TEST_F(QuotesToolTest, RefusesAnAuthorOverATenthOfTheList) {
  const std::string more_by_aa =
      "Still waters under the old bridge run deeper than rivers | Writer AA\n"
      "The old bridge at night hears the quiet rivers run deep | Writer AA\n";
  const std::string one_more = "Rivers run deep and quiet at night under the bridge | Writer AA\n";
  // The fillers already hold one quotation by Writer AA, so these two make 3 of 33, or 9.1 %. One
  // more makes 4 of 34, or 11.8 %, and crosses the limit.
  WriteBytes(PathOf("list.txt"), Fillers(31) + more_by_aa);
  ToolRun run = Quotes({"build", PathOf("OUT.QTS"), PathOf("list.txt"), "--seed", "1"});
  EXPECT_EQ(run.status, 0) << run.err;

  WriteBytes(PathOf("list.txt"), Fillers(31) + more_by_aa + one_more);
  // The first build succeeded and left its file, which must go before the refused build can be
  // shown to write none.
  fs::remove(PathOf("OUT.QTS"));
  run = Quotes({"build", PathOf("OUT.QTS"), PathOf("list.txt"), "--seed", "1"});
  EXPECT_EQ(run.status, 1);
  // The whole of stderr is compared, so no other complaint may appear. This one concerns the list
  // as a whole and names the file without a line.
  EXPECT_EQ(run.err, PathOf("list.txt") +
                         ": Writer AA has 4 of 34 records; at most 10 % may share an author\n"
                         "quotes: 1 quotation(s) refused; " +
                         PathOf("OUT.QTS") + " not written\n");
  EXPECT_FALSE(fs::exists(PathOf("OUT.QTS")));
}

TEST_F(QuotesToolTest, RefusesAListShorterThanAMonth) {
  // One short of the 31 that ListWith supplies; the fillers are otherwise acceptable, so the
  // length alone is refused.
  WriteBytes(PathOf("list.txt"), Fillers(30));
  const ToolRun run = Quotes({"build", PathOf("OUT.QTS"), PathOf("list.txt"), "--seed", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("30 quotations; a quote file needs at least 31"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(PathOf("OUT.QTS")));
}

TEST_F(QuotesToolTest, TheSameSeedGivesTheSameBytes) {
  const std::string list = std::string(LT_SOURCE_DIR) + "/data/quotes/quotes.txt";
  ASSERT_EQ(Quotes({"build", PathOf("A.QTS"), list, "--seed", "99"}).status, 0);
  // The seed stands before the list here, so this also shows that the option's place among the
  // arguments does not change the result.
  ASSERT_EQ(Quotes({"build", PathOf("B.QTS"), "--seed", "99", list}).status, 0);
  ASSERT_EQ(Quotes({"build", PathOf("C.QTS"), list, "--seed", "100"}).status, 0);
  const std::string a = ReadBytes(PathOf("A.QTS"));
  // A record takes 222 bytes, so the list must yield at least 120 records.
  EXPECT_GE(a.size(), 120u * 222);
  EXPECT_EQ(a, ReadBytes(PathOf("B.QTS")));
  // Another seed scrambles differently but lays out the same.
  const std::string c = ReadBytes(PathOf("C.QTS"));
  // Must stop the test when the sizes differ, as the loop below cuts both files at the same
  // offsets.
  ASSERT_EQ(c.size(), a.size());
  EXPECT_NE(a, c);
  // A record is 30 bytes of text, 96 of pool and 96 of grid, so the grid starts at 126. Only the
  // grids are compared: the seed may change the pool but not the layout.
  for (std::size_t at = 0; at < a.size(); at += 222) {
    EXPECT_EQ(a.substr(at + 126, 96), c.substr(at + 126, 96));
  }
}

// --shuffle ships the records in the order of a monthly roll-over: the same
// records, laid out and scrambled as in list order, in another order.
TEST_F(QuotesToolTest, ShuffleGivesTheRecordsInARollOverOrder) {
  const std::string list = std::string(LT_SOURCE_DIR) + "/data/quotes/quotes.txt";
  ASSERT_EQ(Quotes({"build", PathOf("A.QTS"), list, "--seed", "7"}).status, 0);
  ASSERT_EQ(Quotes({"build", PathOf("B.QTS"), list, "--seed", "7", "--shuffle"}).status, 0);
  ASSERT_EQ(Quotes({"build", PathOf("C.QTS"), list, "--shuffle", "--seed", "7"}).status, 0);
  const std::string a = ReadBytes(PathOf("A.QTS"));
  const std::string b = ReadBytes(PathOf("B.QTS"));
  EXPECT_EQ(b, ReadBytes(PathOf("C.QTS")));
  const auto records = [](const std::string& bytes) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at + 222 <= bytes.size(); at += 222) out.push_back(bytes.substr(at, 222));
    return out;
  };
  std::vector<std::string> in_list = records(a);
  std::vector<std::string> shuffled = records(b);
  ASSERT_EQ(shuffled.size(), in_list.size());
  // Most records move; a month's first days hold records from all over the list.
  int moved = 0;
  for (std::size_t i = 0; i < in_list.size(); ++i) moved += in_list[i] != shuffled[i] ? 1 : 0;
  EXPECT_GT(moved, static_cast<int>(in_list.size()) * 9 / 10);
  std::sort(in_list.begin(), in_list.end());
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, in_list);
}

TEST_F(QuotesToolTest, CheckReportsEveryProblemWithRecordAndColumn) {
  const std::string qts = PathOf("OUT.QTS");
  ASSERT_EQ(
      Quotes({"build", qts, ListWith("Well done is better than well said, and the old sailor knew it "
                                     "well. | B. F."),
              "--seed", "5"})
          .status,
      0);
  ToolRun run = Quotes({"check", qts});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, qts + ": 31 records, no problems\n");

  std::string bytes = ReadBytes(qts);
  bytes[222 + 30 + 7] = ' ';                // record 2, pool row 1, column 8
  bytes[5 * 222 + 126 + 24 * 3 + 6] = 'q';  // record 6, grid row 4, column 7
  bytes += "xyz";
  WriteBytes(qts, bytes);
  run = Quotes({"check", qts});
  EXPECT_EQ(run.status, 1);
  const std::string expected =
      qts + ": record 2, column 8: pool row 1 holds a space, not a letter A-Z or block 254\n" +
      qts + ": record 2, column 8: pool letters E do not match grid letters EE\n" + qts +
      ": record 6, column 7: grid row 4 holds 'q' (code 113), not a letter A-Z or block 254\n" +
      qts +
      ": the file ends in a partial record of 3 bytes (length 6885 is not a multiple of 222)\n" +
      qts + ": 31 records, 4 problem(s)\n";
  EXPECT_EQ(run.out, expected);

  run = Quotes({"check", PathOf("NONE.QTS")});
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("NONE.QTS"), std::string::npos) << run.err;
}

// A file the game can play that falls below the marks of a library: a
// one-row puzzle, a repeated quotation and an author over a tenth.
TEST_F(QuotesToolTest, CheckReportsTheMarksOfAWorthwhileLibrary) {
  const std::string qts = PathOf("OUT.QTS");
  ASSERT_EQ(Quotes({"build", qts,
                    ListWith("Well done is better than well said, and the old sailor knew it "
                             "well. | Writer AA"),
                    "--seed", "5"})
                .status,
            0);
  std::string bytes = ReadBytes(qts);
  QuoteRecord one_row;
  one_row.text = "Inscription at Delphi";
  one_row.solution.replace(0, 12, "KNOW" + std::string(1, kBlockCell) + "THYSELF");
  one_row.pool = one_row.solution;
  bytes.replace(2 * 222, 222, lt::common::EncodeQuoteRecord(one_row));
  bytes.replace(3 * 222, 222, bytes.substr(0, 222));  // record 4 repeats record 1
  for (const int n : {5, 6}) bytes.replace((n - 1) * 222, 9, "Writer AA");
  WriteBytes(qts, bytes);
  const ToolRun run = Quotes({"check", qts});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            qts + ": record 3: the quotation has 11 letters; a puzzle needs at least 40\n" + qts +
                ": record 3: the letters fill 1 row of the grid; a puzzle needs at least 3\n" +
                qts +
                ": record 3: 11 of 11 letters stand alone in their column (0 % share one); a "
                "puzzle needs at least 90 %\n" +
                qts + ": record 4: the quotation of record 1 again\n" + qts +
                ": Writer AA has 5 of 31 records; at most 10 % may share an author\n" + qts +
                ": 31 records, 5 problem(s)\n");
}

TEST_F(QuotesToolTest, FiguresMeasureTheLibraryAgainstTheMarks) {
  const std::string qts = PathOf("OUT.QTS");
  ASSERT_EQ(Quotes({"build", qts, ListWith("Knowing others is wisdom; knowing yourself is "
                                           "enlightenment. | Writer AA"),
                    "--seed", "5"})
                .status,
            0);
  std::string bytes = ReadBytes(qts);
  QuoteRecord three_rows;  // 9 letters, the O alone in its column
  three_rows.text = "Writer BA";  // over the filler of record 2, by Writer AA
  three_rows.solution.replace(0, 3, "SEA");
  three_rows.solution.replace(24, 4, "SUN" + std::string(1, 'O'));
  three_rows.solution.replace(48, 2, "SK");
  bytes.replace(222, 222, lt::common::EncodeQuoteRecord(three_rows));
  WriteBytes(qts, bytes);
  const ToolRun run = Quotes({"figures", qts});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "records 31\n"
            "rows used: 3 rows 1, 4 rows 30\n"
            "letters in columns of two or more: 1335 of 1336 (99.9 %), lowest record 88 %\n"
            "letters per record: median 44 (mark 60), shortest 9 (mark 40), longest 51\n"
            "records of 70 letters or more: 0 (0.0 %, mark 25 %)\n"
            "authors 30, most records Writer BA 2 (6.4 %)\n"
            "below the letter marks: median 44 letters; the mark is 60\n"
            "below the letter marks: shortest 9 letters; the mark is 40\n"
            "below the letter marks: 0 of 31 records (0.0 %) have 70 letters or more; the mark "
            "is 25 %\n");
}

TEST_F(QuotesToolTest, ShowPrintsARecordReadably) {
  const std::string qts = PathOf("OUT.QTS");
  ASSERT_EQ(
      Quotes({"build", qts,
              ListWith("Well done is better than well said, and the old sailor knew it well. | "
                       "Writer AA"),
              "--seed", "5"})
          .status,
      0);
  const ToolRun run = Quotes({"show", qts, "1"});
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* line :
       {"record 1 of 31\n", "text       \"Writer AA\"\n",
        "quotation  WELL DONE IS BETTER THAN WELL SAID AND THE OLD SAILOR KNEW IT WELL\n",
        "  row 1 # # W E L L # D O N E # I S # B E T T E R # # #\n",
        "  row 2 # # # # # T H A N # W E L L # S A I D # # # # #\n", "no problems\n"}) {
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  }
  EXPECT_EQ(Quotes({"show", qts, "32"}).status, 2);
  EXPECT_EQ(Quotes({"show", qts, "two"}).status, 2);
}

TEST_F(QuotesToolTest, WrongArgumentsShowTheUsage) {
  // In turn: no command, a build without its seed, a seed that is not a number, a check without a
  // file and an unknown command. The wording of the usage is left open; it must only go to stderr.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"build", "A.QTS", "list.txt"},
                                             {"build", "A.QTS", "list.txt", "--seed", "x"},
                                             {"check"},
                                             {"frobnicate", "A.QTS"}}) {
    const ToolRun run = Quotes(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
