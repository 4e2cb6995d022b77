// The data editor's changes worked out on file bytes: callers deleted, renamed
// and reset with every other byte kept; quotations built (with the builder's
// refusals and marks), deleted, moved, scrambled anew and appended; the
// champion reset.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/champion_record.h"
#include "common/player_record.h"
#include "common/quote_layout.h"
#include "common/quote_record.h"
#include "editor/caller_records.h"
#include "editor/champion_section.h"
#include "editor/quote_records.h"

namespace lt::editor {
namespace {

// Exercises editor functions that take a whole data file as a string and return the changed file,
// or nullopt when they refuse. Each test builds records through the common encoders, joins them
// into a file, and compares the result with bytes assembled by hand, so a stray change to a
// neighbouring record or a trailing fragment fails. Callers and quotations are addressed by a
// 1-based position plus an identity (name or record bytes), because the file may have changed
// since the position was read.
std::string Player(const std::string& name, int score) {
  common::PlayerRecord r;
  r.PlayerName = name;
  r.PlayerName.resize(30, ' ');
  r.MonthScore = score;
  r.DaysPlayed = 3;
  r.LastPlayed = "03-14-2026";
  return common::EncodePlayerRecord(r);
}

TEST(CallerRecords, DeleteKeepsEveryOtherByteAndFindsAMovedRecordByName) {
  const std::string a = Player("ANN", 10), b = Player("bo keel  ", 20), c = Player("CY", 30);
  // Three bytes cannot make an 81-byte record, so they must be neither counted as a caller nor
  // dropped.
  const std::string tail = "\x01\x02\x03";  // a partial record left by a failed write
  const std::string file = a + b + c + tail;
  // The stored name is lower case and padded to 30 characters, yet it matches: case and trailing
  // spaces do not count.
  EXPECT_EQ(DeleteCaller(file, 2, "BO KEEL"), a + c + tail);
  // The record moved (another node's roll-over wrote a new file): found by name.
  EXPECT_EQ(DeleteCaller(c + b, 1, "BO KEEL"), c);
  // Position 2 does exist here; a name found nowhere must still refuse, rather than delete whoever
  // sits at that position.
  EXPECT_EQ(DeleteCaller(file, 2, "NOBODY"), std::nullopt);
  EXPECT_EQ(DeleteCaller("", 1, "ANN"), std::nullopt);
}

TEST(CallerRecords, RenameRefusesBlankAndTakenNamesAndResetKeepsTheRest) {
  const std::string a = Player("ANN", 10), b = Player("BO", 20);
  const std::string file = a + b;
  const auto renamed = RenameCaller(file, 2, "BO", "  bo keel ");
  ASSERT_TRUE(renamed);
  // Caller records are 81 bytes, so offset 81 is where the second one starts.
  EXPECT_EQ(renamed->substr(0, 81), a);
  // The typed name is trimmed, put in upper case and padded back to the fixed width: 7 letters
  // plus 23 spaces make 30.
  EXPECT_EQ(common::DecodePlayerRecord(renamed->substr(81)).PlayerName, "BO KEEL" + std::string(23, ' '));
  EXPECT_EQ(common::DecodePlayerRecord(renamed->substr(81)).MonthScore, 20);
  EXPECT_EQ(RenameCaller(file, 2, "BO", "   "), std::nullopt);
  EXPECT_EQ(RenameCaller(file, 2, "BO", "ann"), std::nullopt);  // the door finds only the first
  EXPECT_TRUE(RenameCaller(file, 2, "BO", "bo"));                // its own name is fine

  const auto reset = ResetCallerScore(file, 1, "ANN");
  ASSERT_TRUE(reset);
  // The expected record is decoded from the original and only its month score changed, so losing
  // DaysPlayed or LastPlayed would show up.
  common::PlayerRecord expected = common::DecodePlayerRecord(a);
  expected.MonthScore = 0;
  EXPECT_EQ(*reset, common::EncodePlayerRecord(expected) + b);
}

TEST(QuoteRecords, TheBuilderRefusesWhatTheQuotesToolRefusesAndWhatFallsBelowTheMarks) {
  struct Case {
    const char* text;
    const char* author;
    const char* refusal_part;  // nullptr: accepted
  };
  const Case cases[] = {
      {"Well begun is half done, said the old sailor to his crew at dawn", "Aristotle", nullptr},
      {"Room 101 is where the worst thing in the world waits for everyone", "Anon", "'1'"},
      {"Hello", "Proverb", "the quotation has 5 letters; a puzzle needs at least 40"},
      {"Well begun is half done, said the old sailor to his crew at dawn", "A very long author name indeed!!", "30"},
      {"Pipes | are not allowed here in any quotation at all or anywhere", "Anon", "'|'"},
      {"...", "Anon", "no letters"},
  };
  std::mt19937 rng(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QuoteBuild build = BuildQuotation(c.text, c.author, rng);
    if (c.refusal_part == nullptr) {
      ASSERT_TRUE(build.record) << build.refusal;
      EXPECT_TRUE(common::CheckQuoteRecord(*build.record).empty());
      EXPECT_TRUE(common::MeetsQuoteMarks(build.marks));
      EXPECT_EQ(common::ReadBackQuotation(build.record->solution),
                "WELL BEGUN IS HALF DONE SAID THE OLD SAILOR TO HIS CREW AT DAWN");
    } else {
      EXPECT_FALSE(build.record);
      EXPECT_NE(build.refusal.find(c.refusal_part), std::string::npos) << build.refusal;
    }
  }
}

TEST(QuoteRecords, DeleteMoveScrambleAndAppendTouchOnlyTheirRecord) {
  std::mt19937 rng(3);
  std::string records[3];
  const char* texts[3] = {"Well begun is half done, said the old sailor to his crew at dawn",
                          "A journey of a thousand miles begins with a single step today",
                          "Fortune favours the bold who sail out beyond the harbour wall"};
  for (int i = 0; i < 3; ++i) {
    const QuoteBuild build = BuildQuotation(texts[i], "Anon", rng);
    ASSERT_TRUE(build.record) << texts[i] << ": " << build.refusal;
    records[i] = common::EncodeQuoteRecord(*build.record);
  }
  const std::string& a = records[0];
  const std::string& b = records[1];
  const std::string& c = records[2];
  const std::string file = a + b + c + "xy";
  EXPECT_EQ(DeleteQuote(file, 2, b), a + c + "xy");
  // Position 2 now holds a, so the search by bytes has to reach the third record.
  EXPECT_EQ(DeleteQuote(c + a + b, 2, b), c + a);  // shuffled meanwhile: found by its bytes
  // A full-size record that matches nothing: the valid position alone is not enough.
  EXPECT_EQ(DeleteQuote(file, 2, std::string(222, 'Q')), std::nullopt);
  // The target is the final position: moving 1 to 3 shifts b and c up by one.
  EXPECT_EQ(MoveQuote(file, 1, a, 3), b + c + a + "xy");
  EXPECT_EQ(MoveQuote(file, 3, c, 1), c + a + b + "xy");
  // Only three whole records exist; the trailing "xy" does not make a fourth slot.
  EXPECT_EQ(MoveQuote(file, 1, a, 4), std::nullopt);

  const auto scrambled = ScrambleQuoteAgain(file, 2, b, rng);
  ASSERT_TRUE(scrambled);
  EXPECT_EQ(scrambled->substr(0, 222), a);
  // Records are 222 bytes, so the third starts at 2 x 222 = 444.
  EXPECT_EQ(scrambled->substr(444), c + "xy");
  const common::QuoteRecord before = common::DecodeQuoteRecord(b);
  const common::QuoteRecord after = common::DecodeQuoteRecord(scrambled->substr(222, 222));
  EXPECT_EQ(after.solution, before.solution);
  EXPECT_EQ(after.text, before.text);
  // Only the pool may differ; solution and text were just shown to be equal.
  EXPECT_NE(after.pool, before.pool);
  EXPECT_TRUE(common::CheckQuoteRecord(after).empty());

  // An added record starts on a record boundary, over a partial one.
  EXPECT_EQ(AppendQuote(a + "xy", common::DecodeQuoteRecord(b)), a + b);
}

TEST(ChampionRecords, ResetTopChampionKeepsLastMonthAndRefusesAShortFile) {
  common::ChampionRecord r;
  r.LastChampName = "BO" + std::string(28, ' ');
  r.LastChampScore = 5000 * common::kCurrencyScale;
  r.MonthStamp = "03-01-2026";
  r.TopName = "ANN" + std::string(27, ' ');
  r.TopScore = 9000 * common::kCurrencyScale;
  r.CheckDay = 15;
  const std::string bytes = common::EncodeChampionRecord(r);
  const auto reset = ResetTopChampion(bytes);
  ASSERT_TRUE(reset);
  common::ChampionRecord expected = r;
  expected.TopName = "Nobody" + std::string(24, ' ');
  expected.TopScore = 0;
  EXPECT_EQ(*reset, common::EncodeChampionRecord(expected));
  // A file cut to 89 bytes does not hold a whole champion record, so nothing is written over it.
  EXPECT_EQ(ResetTopChampion(bytes.substr(0, 89)), std::nullopt);
  EXPECT_EQ(CurrencyText(12345 * common::kCurrencyScale), "12,345");
  // Amounts are scaled integers: -5 is five ten-thousandths below zero, and the zeros after the
  // point must be kept. A whole amount, as above, shows no decimals.
  EXPECT_EQ(CurrencyText(-5), "-0.0005");
}

}  // namespace
}  // namespace lt::editor
