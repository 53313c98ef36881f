// The key decoder: the bytes a terminal sends, as the keys the game reads. Whatever starts with
// Esc is one key, and Esc itself only once the escape delay has passed with nothing after it.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "support/input_print.hpp"
#include "terminal/term_keys.hpp"

namespace telva::term {
namespace {

// Expected wherever a whole sequence is not in the table: it still counts as one key, and its
// bytes do not leak out as characters.
const Input kUnknown = key::extended(kScanUnknown);
const Input kAltC = key::extended(46);

// A few sequences as a terminal description gives them.
KeyDecoder xtermLike() {
  // Up is listed twice because terminals send Esc O A or Esc [ A depending on their cursor key
  // mode. An entry with no key is recognised and dropped, which differs from a sequence missing
  // here: that one gives kUnknown.
  return KeyDecoder({{"\033OA", key::kUp},
                     {"\033[A", key::kUp},
                     {"\033[C", key::kRight},
                     {"\033[F", key::kEnd},
                     {"\033[[A", key::extended(59)},
                     {"\033OM", key::kEnterKey},
                     {"\033[24~", std::nullopt},  // a key the PC has no code for
                     {"\177", Key('\b')}});
}

// Feeds everything in one read, so a sequence followed by more bytes must be settled by those
// bytes, and only what is left at the end by the delay.
std::vector<Input> decodeAll(const std::string& bytes) {
  KeyDecoder decoder = xtermLike();
  std::deque<Input> keys;
  decoder.feed(bytes, keys);
  decoder.expire(keys);  // the escape delay passes after the bytes
  return {keys.begin(), keys.end()};
}

// Shared by the key and the mouse cases. The text in `what` is printed on failure, as the test
// names hold only a number.
struct DecodeCase {
  const char* what;
  std::string bytes;
  std::vector<Input> keys;
};

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesOneKeyPerSequence) {
  EXPECT_EQ(decodeAll(GetParam().bytes), GetParam().keys) << GetParam().what;
}

// An octal escape takes at most three digits, so "\0331" is Esc and then the character 1. Several
// cases are there to show where a key ends: Esc [ 99 ~ a must give the unknown key and then a, and
// both bytes of the UTF-8 character go with the Esc before them, leaving only z. Esc [ alone is
// Alt+[ once the delay is over, but Esc [ 12 has gone too far for that and is unknown. The names
// are built from the index because GoogleTest allows no blanks or punctuation in them.
INSTANTIATE_TEST_SUITE_P(
    Keys, Decoding,
    ::testing::Values(
        DecodeCase{"plain characters", "aC?", {Key('a'), Key('C'), Key('?')}},
        DecodeCase{"Enter as CR and as LF", "\r\n", {key::kEnterKey, key::kEnterKey}},
        DecodeCase{"a known sequence", "\033[C", {key::kRight}},
        DecodeCase{"known sequences back to back", "\033OA\033[F", {key::kUp, key::kEnd}},
        DecodeCase{"the Linux console's F1", "\033[[A", {key::extended(59)}},
        DecodeCase{"the keypad's Enter", "\033OM", {key::kEnterKey}},
        DecodeCase{"a single-byte key of the description", "\177", {Key('\b')}},
        DecodeCase{"Alt+c", "\033c", {kAltC}},
        DecodeCase{"Alt+C (shifted) is the same key", "\033C", {kAltC}},
        DecodeCase{"Alt+x, Alt+n, Alt+y, Alt+b",
                   "\033x\033n\033y\033b",
                   {key::extended(45), key::extended(49), key::extended(21), key::extended(48)}},
        DecodeCase{"Alt+q, Alt+a, Alt+z start the three rows",
                   "\033q\033a\033z",
                   {key::extended(16), key::extended(30), key::extended(44)}},
        DecodeCase{"Alt+1, Alt+0, Alt+!",
                   "\0331\0330\033!",
                   {key::extended(120), key::extended(129), key::extended(120)}},
        DecodeCase{
            "Alt+? and Alt+/ share a key", "\033?\033/", {key::extended(53), key::extended(53)}},
        DecodeCase{"Alt+Enter", "\033\r", {key::extended(28)}},
        DecodeCase{"Alt+Backspace", "\033\177", {key::extended(14)}},
        DecodeCase{"an unknown CSI", "\033[99~", {kUnknown}},
        DecodeCase{"a CSI with modifiers (Ctrl+Up)", "\033[1;5A", {kUnknown}},
        DecodeCase{"an unknown CSI, then a key", "\033[99~a", {kUnknown, Key('a')}},
        DecodeCase{"an unknown SS3", "\033OX", {kUnknown}},
        DecodeCase{"an SS3 with a modifier", "\033O5P", {kUnknown}},
        DecodeCase{"a known key the PC lacks is dropped", "\033[24~x", {Key('x')}},
        DecodeCase{"Esc Esc is Alt+Esc", "\033\033", {key::extended(1)}},
        DecodeCase{"Esc and a sequence is Alt and that key", "\033\033[A", {kUnknown}},
        DecodeCase{"three Esc bytes are one key", "\033\033\033", {kUnknown}},
        DecodeCase{"Esc bytes before a sequence are one key with it, then a key",
                   "\033\033\033\033[Ab",
                   {kUnknown, Key('b')}},
        DecodeCase{"Alt and a UTF-8 character", "\033\xc3\xa9z", {kUnknown, Key('z')}},
        DecodeCase{"a lone Esc once the delay is over", "\033", {key::kEscKey}},
        DecodeCase{"Esc [ alone is Alt+[", "\033[", {key::extended(26)}},
        DecodeCase{"Esc O alone is Alt+O", "\033O", {key::extended(24)}},
        DecodeCase{"a CSI cut short", "\033[12", {kUnknown}},
        DecodeCase{"Ctrl-L is a character", "\014", {Key('\014')}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// feed returns true only when a new hold begins in that read, which is the moment to start the
// escape delay. Bytes that merely lengthen the hold return false, and so does the read that
// completes it.
TEST(Decoder, HoldsASequenceUntilItIsWholeOrTheDelayEnds) {
  KeyDecoder decoder = xtermLike();
  std::deque<Input> keys;
  EXPECT_TRUE(decoder.feed("a\033", keys));  // a hold begins
  // The character before the Esc comes out at once and does not wait with it.
  EXPECT_EQ(keys, std::deque<Input>{Key('a')});
  EXPECT_TRUE(decoder.pending());
  EXPECT_FALSE(decoder.feed("[", keys));  // the same hold goes on
  EXPECT_FALSE(decoder.feed("9", keys));
  EXPECT_EQ(keys.size(), 1u);
  EXPECT_FALSE(decoder.feed("9~", keys));
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(keys, (std::deque<Input>{Key('a'), kUnknown}));
}

TEST(Decoder, AKnownSequenceSplitOverTwoReadsIsStillOneKey) {
  KeyDecoder decoder = xtermLike();
  std::deque<Input> keys;
  // Esc O could still become Alt+O, so nothing may come out yet. Without a call to expire between
  // the reads, the A completes the sequence for Up.
  decoder.feed("\033O", keys);
  EXPECT_TRUE(keys.empty());
  decoder.feed("A", keys);
  EXPECT_EQ(keys, std::deque<Input>{key::kUp});
}

TEST(Decoder, ALoneEscIsEscOnlyWhenTheDelayEnds) {
  KeyDecoder decoder = xtermLike();
  std::deque<Input> keys;
  EXPECT_TRUE(decoder.feed("\033", keys));
  EXPECT_TRUE(keys.empty());
  // Only expire can tell a lone Esc from the start of a sequence, since the bytes are the same.
  decoder.expire(keys);
  EXPECT_EQ(keys, std::deque<Input>{key::kEscKey});
  EXPECT_FALSE(decoder.pending());
  // A later Esc is a hold of its own.
  EXPECT_TRUE(decoder.feed("\033", keys));
}

TEST(Decoder, ANewHoldAfterAFinishedKeyRestartsTheDelay) {
  KeyDecoder decoder = xtermLike();
  std::deque<Input> keys;
  decoder.feed("\033[", keys);
  // The hold never seems to lift between these reads, yet the Esc is a new one. Were false
  // returned here, it would be timed from the first sequence's start and could end too early.
  EXPECT_TRUE(decoder.feed("C\033", keys));  // the first sequence ends, another begins
  EXPECT_EQ(keys, std::deque<Input>{key::kRight});
  decoder.expire(keys);
  EXPECT_EQ(keys, (std::deque<Input>{key::kRight, key::kEscKey}));
}

// A paste of Esc bytes arrives as one long hold: it must end as one key, whatever its length,
// and the key after it must come through.
TEST(Decoder, AFloodOfEscBytesIsOneKey) {
  KeyDecoder decoder = xtermLike();
  std::deque<Input> keys;
  const std::string chunk(4096, '\033');
  // 25 reads of 4096 bytes make 102400 Esc bytes in a single hold.
  for (int i = 0; i < 25; ++i) decoder.feed(chunk, keys);
  EXPECT_TRUE(keys.empty());
  decoder.expire(keys);
  // Fed after expire, so it is a plain y and not Alt+y.
  decoder.feed("y", keys);
  EXPECT_EQ(keys, (std::deque<Input>{kUnknown, Key('y')}));
}

// The prompts act on the arrows and End. If an Alt combination had the code of one of them,
// pressing it would move or draw by accident, so each printable ASCII character from blank to ~ is
// tried.
TEST(Decoder, NoAltKeyIsOneThePromptsBind) {
  const std::vector<Key> bound = {key::kUp, key::kDown, key::kLeft, key::kRight, key::kEnd};
  for (int ch = 0x20; ch < 0x7f; ++ch) {
    const Key k = altKey(static_cast<unsigned char>(ch));
    ASSERT_TRUE(k.extended) << ch;
    for (const Key& b : bound) EXPECT_NE(k, b) << "Alt+" << static_cast<char>(ch);
  }
}

// ---- mouse reports ----

std::vector<Input> decodeMouse(const std::string& bytes, bool clicks = true) {
  KeyDecoder decoder = xtermLike();
  // Must be set before feeding, as it decides how the reports in the bytes are read.
  decoder.reportClicks(clicks);
  std::deque<Input> keys;
  decoder.feed(bytes, keys);
  decoder.expire(keys);
  return {keys.begin(), keys.end()};
}

// The older report: Esc [ M and three bytes, each its value plus 32, the column before the row.
// x10(0, 12, 5) ends in the bytes 32, 44 and 37, a blank, a comma and a percent sign. Button 3
// stands for a release.
std::string x10(int button, int column, int row) {
  return std::string("\033[M") + static_cast<char>(button + 32) + static_cast<char>(column + 32) +
         static_cast<char>(row + 32);
}

// A Click is row, then column, while the reports give the column first: this is the 12;5 in the
// cases below.
const Input kClick5x12 = Click{5, 12};

// A suite of its own because its cases go through decodeMouse, with clicks on.
class MouseReports : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(MouseReports, AreOneClickOrOneUnknownKeyOrNothing) {
  EXPECT_EQ(decodeMouse(GetParam().bytes), GetParam().keys) << GetParam().what;
}

// An SGR report is Esc [ < button ; column ; row, ended by M for a press and m for a release.
// Adding 4, 8 or 16 to button 0 for a held modifier still makes a left click, while 32 marks
// motion and 64 and 65 the wheel. In the X10 case at 35,35 both position bytes are 67, the letter
// C, so the decoder must count three bytes after the M and not look for a final letter.
INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseReports,
    ::testing::Values(
        DecodeCase{"an SGR left press and its release", "\033[<0;12;5M\033[<0;12;5m", {kClick5x12}},
        DecodeCase{"with Shift, Alt or Ctrl held",
                   "\033[<4;12;5M\033[<8;12;5M\033[<16;12;5M",
                   {kClick5x12, kClick5x12, kClick5x12}},
        DecodeCase{"the corners of a big window",
                   "\033[<0;1;1M\033[<0;255;255M",
                   {Click{1, 1}, Click{255, 255}}},
        // Other buttons, the wheel and motion give nothing: not even a key that ends a pause.
        DecodeCase{"the middle and right buttons, then a key",
                   "\033[<1;12;5M\033[<1;12;5m\033[<2;12;5My",
                   {Key('y')}},
        DecodeCase{"the wheel", "\033[<64;12;5M\033[<65;12;5M", {}},
        DecodeCase{"motion with the button held", "\033[<32;13;5M", {}},
        DecodeCase{"a cell 0 or past 255 is no click",
                   "\033[<0;0;5M\033[<0;12;0M\033[<0;256;5M",
                   {kUnknown, kUnknown, kUnknown}},
        DecodeCase{"a report and then keys", "\033[<0;12;5Mab", {kClick5x12, Key('a'), Key('b')}},
        DecodeCase{
            "an X10 left press and its release", x10(0, 12, 5) + x10(3, 12, 5), {kClick5x12}},
        DecodeCase{"an X10 right button and the wheel, then a key",
                   x10(2, 12, 5) + x10(64, 12, 5) + "y",
                   {Key('y')}},
        DecodeCase{"an X10 report whose bytes read as keys",
                   x10(0, 35, 35) + "x",
                   {Click{35, 35}, Key('x')}},
        DecodeCase{"an X10 cell 0 is no click", std::string("\033[M\x20\x20\x25"), {kUnknown}},
        DecodeCase{"an X10 report cut short", "\033[M\x20\x2c", {kUnknown}},
        // Bytes that are no report stay what they were: one unknown key up to the final byte.
        DecodeCase{"two numbers only", "\033[<0;12M", {kUnknown}},
        DecodeCase{"a number too long", "\033[<0;1234567;5M", {kUnknown}},
        DecodeCase{"no number", "\033[<;12;5M", {kUnknown}},
        DecodeCase{"an SGR report cut short", "\033[<0;12", {kUnknown}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(MouseReports, WithClicksOffEveryReportIsTheUnknownKeyAndReleasesNothing) {
  // Two presses and two releases, one pair in each format: each press gives the unknown key and
  // each release nothing. The y shows that the three bytes of an X10 report are still taken with
  // it when clicks are off.
  EXPECT_EQ(decodeMouse("\033[<0;12;5M\033[<0;12;5m" + x10(0, 12, 5) + x10(3, 12, 5) + "y", false),
            (std::vector<Input>{kUnknown, kUnknown, Key('y')}));
}

TEST(MouseReports, AReportSplitOverReadsIsStillOneClick) {
  const std::string report = "\033[<0;12;5M";
  // The ten bytes are cut at each place from 1 to 9, so neither piece is empty. A new decoder for
  // each cut keeps one failure from spoiling the next.
  for (std::size_t cut = 1; cut < report.size(); ++cut) {
    KeyDecoder decoder = xtermLike();
    decoder.reportClicks(true);
    std::deque<Input> keys;
    decoder.feed(report.substr(0, cut), keys);
    EXPECT_TRUE(keys.empty()) << cut;
    decoder.feed(report.substr(cut), keys);
    EXPECT_EQ(keys, std::deque<Input>{kClick5x12}) << cut;
  }
  KeyDecoder decoder = xtermLike();
  decoder.reportClicks(true);
  std::deque<Input> keys;
  // Only the button byte has come. The next read brings 44 and 37, which are column 12 and row 5
  // once 32 is taken off.
  decoder.feed("\033[M\x20", keys);
  EXPECT_TRUE(keys.empty()) << "an X10 report waits for its three bytes";
  decoder.feed("\x2c\x25", keys);
  EXPECT_EQ(keys, std::deque<Input>{kClick5x12});
}

// Junk that starts like a report, cut anywhere and fed in any pieces: the decoder never stops,
// never lets a byte through twice, and every click it gives names a cell from 1 to 255.
TEST(MouseReports, JunkThatLooksLikeReportsDecodesToKeysAndSaneClicksOnly) {
  // A fixed seed, so a failing run comes back the same each time.
  std::mt19937 random(14);
  const std::string alphabet = "\033[<M;m0123456789 !\"#$%&'()*+,-./:?@AZaz~\x7f\x80\xff";
  for (int run = 0; run < 3000; ++run) {
    std::string bytes;
    const int length = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      // Random characters alone would seldom form the start of a report, so about one step in six
      // puts one in.
      if (random() % 6 == 0) bytes += random() % 2 ? "\033[<" : "\033[M";
      bytes += alphabet[random() % alphabet.size()];
    }
    KeyDecoder decoder = xtermLike();
    decoder.reportClicks(true);
    std::deque<Input> keys;
    // Pieces of 1 to 5 bytes, cut without regard to the reports. The last may ask for more than is
    // left; substr then gives the rest, and `at` passes the end.
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t piece = 1 + random() % 5;
      decoder.feed(bytes.substr(at, piece), keys);
      at += piece;
    }
    decoder.expire(keys);
    EXPECT_FALSE(decoder.pending());
    // Counts only plain characters, since an extended key or a click may stand for several bytes.
    // Swallowed bytes are allowed, so the count is an upper bound and not an exact match.
    std::size_t characters = 0;
    for (const Input& k : keys) {
      if (const std::optional<Click> at = clickOf(k)) {
        EXPECT_TRUE(at->row >= 1 && at->row <= 255 && at->column >= 1 && at->column <= 255);
      }
      const std::optional<Key> pressed = keyOf(k);
      characters += pressed && !pressed->extended ? 1 : 0;
    }
    EXPECT_LE(characters, bytes.size()) << "no byte comes out twice";
  }
}

// The second argument is the default, given back for anything but digits from first to last: a
// sign, a leading blank or a unit after the number is enough. "0" is a valid delay and must not be
// taken for a missing one. The last value does not fit in 64 bits and must give the default, not a
// clamped or wrapped number.
TEST(EscapeDelay, AWholeNumberOfMillisecondsElseTheDefault) {
  EXPECT_EQ(escapeDelayFrom(nullptr, 50), 50);
  EXPECT_EQ(escapeDelayFrom("300", 50), 300);
  EXPECT_EQ(escapeDelayFrom("0", 50), 0);
  EXPECT_EQ(escapeDelayFrom("", 50), 50);
  EXPECT_EQ(escapeDelayFrom("abc", 50), 50);
  EXPECT_EQ(escapeDelayFrom("25ms", 50), 50);
  EXPECT_EQ(escapeDelayFrom("-5", 50), 50);
  EXPECT_EQ(escapeDelayFrom(" 25", 50), 50);
  EXPECT_EQ(escapeDelayFrom("99999999999999999999", 50), 50);
}

}  // namespace
}  // namespace telva::term
