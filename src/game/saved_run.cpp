/*
 * Turns a run into lines of text and back, and refuses text the writer would not have produced.
 * formatSavedRun passes one Writer through writeRun, writeTable and writeTurn, then adds a
 * checksum of all that came before. parseSavedRun checks the frame first, then reads the same
 * lines in the same order through a Reader over Lines, which holds the position and the first
 * problem met. The parts of the hand become a HandState through fromParts, runProblem holds the
 * tally against it, and the result is written out again and compared. A line changed in the
 * writing must therefore change in the reading too.
 */
#include "game/saved_run.hpp"

#include <algorithm>

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace telva {

namespace {

// Compared whole as the first line of a saved run, so a change to one word here makes the runs
// already kept unreadable.
constexpr std::string_view kRunComment = "# TELVA's run under way: telva puts it back when it starts";
// Beyond any count a run reaches; a number past it is damage, not play.
constexpr std::int64_t kLargestRunCount = 1'000'000'000;
// No hand holds more: 28 cards of 50 points.
constexpr std::int64_t kMostPointsAHand = kHandCapacity * 50;

// A letter's place is the colour's value, cast both ways: R is at 2, so static_cast<Colour>(2)
// comes back from it.
constexpr std::string_view kRunColourLetters = "BGRY";
// In this table and those below, a name's place is the value of its enumerator, cast both ways.
// Reordering a table or its enum would give kept runs another meaning without any error.
constexpr std::array<std::string_view, 2> kSideNames = {"player", "computer"};
constexpr std::array<std::string_view, 5> kPhases = {"move", "after-draw", "colour", "penalty",
                                                     "over"};
constexpr std::array<std::string_view, 3> kDraws = {"none", "took", "full"};
constexpr std::array<std::string_view, 3> kCheats = {"off", "colour", "full"};
constexpr std::array<std::string_view, 3> kComputers = {"classic", "strong", "easy"};
constexpr std::array<std::string_view, 2> kStages = {"hand", "play-again"};
// A move of the record: its kind, and the phase it was made in.
constexpr std::string_view kKinds = "PNDQKR";
// The letters follow the first four names of kPhases. There is none for "over", so a move in the
// record has to carry one of these four phases.
constexpr std::string_view kMovePhases = "macp";

// This is 64-bit FNV-1a: each byte is mixed in by exclusive or, then the product wraps modulo
// 2^64. The cast to unsigned char keeps bytes above 0x7F from being sign-extended where char is
// signed, which would give another sum on another platform.
std::uint64_t checksumOf(std::string_view text) {
  std::uint64_t h = 14695981039346656037ULL;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// ---- Writing ------------------------------------------------------------------------------------

class Writer {
 public:
  // The writer holds a reference, so a copy of it, such as the one writeHand takes, still appends
  // to the same text.
  explicit Writer(std::string& out) : out_(out) {}
  Writer& key(std::string_view k) {
    out_ += k;
    return *this;
  }
  // The blank goes before a word and not after it, so a line never ends in a blank, which
  // Lines::next would refuse as an empty word.
  Writer& word(std::string_view w) {
    out_ += ' ';
    out_ += w;
    return *this;
  }
  Writer& number(std::int64_t n) {
    // The longest 64-bit number takes 20 characters with its sign, so to_chars cannot run out of
    // room and its error needs no check.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, n).ptr;
    out_ += ' ';
    out_.append(text, end);
    return *this;
  }
  void end() { out_ += '\n'; }

 private:
  std::string& out_;
};

char colourLetterOf(std::optional<Colour> c) {
  return c ? kRunColourLetters[static_cast<std::size_t>(*c)] : '-';
}

// One bit for each colour, at the place of its value: colours 1 and 3 give 2 + 8 = 10. Four
// colours reach at most 15, the limit readTable sets on these numbers.
int maskOf(ColourSet set) {
  int mask = 0;
  for (const Colour c : kSuits)
    if (set.has(c)) mask |= 1 << static_cast<int>(c);
  return mask;
}

// Bytes that could be taken for the text's own are written %XX: a space, a line's end, '%' and
// '-' (alone, "-" is the empty string), and every byte past the printable ones.
bool needsEscape(unsigned char c) {
  return c <= ' ' || c >= 0x7F || c == '%' || c == '-';
}

std::string escaped(std::string_view bytes) {
  if (bytes.empty()) return "-";
  // A computer's state is long and plain: copied whole when nothing in it needs a mark.
  if (std::none_of(bytes.begin(), bytes.end(),
                   [](char ch) { return needsEscape(static_cast<unsigned char>(ch)); }))
    return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (needsEscape(c)) {
      out += '%';
      // The high half of the byte comes first, then the low one: a blank is 0x20 and becomes
      // "%20", a hyphen is 0x2D and becomes "%2D". The digits are capitals, the one form hexDigit
      // accepts.
      out += "0123456789ABCDEF"[c >> 4];
      out += "0123456789ABCDEF"[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

void writeHand(Writer w, std::string_view key, const HandCards& hand) {
  w.key(key).number(hand.count);
  // Cards sit in slots 1 to count, slot 0 being left out. The second bound keeps the loop inside
  // the array should the count be too large. Cards 12 and 45 in the player's hand give
  // "player-hand 2 12 45".
  for (int i = 1; i <= hand.count && i <= kHandCapacity; ++i) w.number(hand.cards[i]);
  w.end();
}

// ---- Reading ------------------------------------------------------------------------------------

std::optional<std::int64_t> count(std::string_view text, std::int64_t largest) {
  // Digits only, no leading zero: the one way the writer writes a number.
  if (text.empty() || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::int64_t n = 0;
  // from_chars stops at the first character it cannot use, so "12x" is caught by the end not being
  // reached. It also accepts a minus sign, hence the test for n below zero, and reports a number
  // too big for 64 bits as an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size() || n < 0 || n > largest)
    return std::nullopt;
  return n;
}

template <std::size_t N>
std::optional<std::size_t> indexIn(const std::array<std::string_view, N>& names,
                                   std::string_view word) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == word) return i;
  return std::nullopt;
}

// '-' for none, else a colour's letter; false for any other.
bool colourFromLetter(char c, std::optional<Colour>& out) {
  // Cleared before anything is decided, so that neither '-' nor a bad letter leaves an earlier
  // colour behind.
  out.reset();
  if (c == '-') return true;
  const std::size_t at = kRunColourLetters.find(c);
  if (at == std::string_view::npos) return false;
  out = static_cast<Colour>(at);
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The exact inverse of escaped: it takes one spelling for each byte and refuses the others, so two
// different texts cannot stand for the same state.
std::optional<std::string> unescaped(std::string_view text) {
  if (text == "-") return std::string();
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c != '%') {
      // A byte the writer would have marked stands here unmarked, such as a bare hyphen inside a
      // longer text.
      if (needsEscape(c)) return std::nullopt;
      out += text[i];
      continue;
    }
    // Both digits must be there: "%2D" has its last at i + 2 = 2, below the size of 3, while "%2"
    // is refused before text[i + 2] is read past its end.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hexDigit(text[i + 1]);
    const int lo = hexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    const auto byte = static_cast<unsigned char>(hi * 16 + lo);
    // "%41" is refused, because the writer leaves an A as it is.
    if (!needsEscape(byte)) return std::nullopt;  // written plain by the writer
    out += static_cast<char>(byte);
    i += 2;
  }
  return out;
}

// Ten characters in the shape 2026-12-21, with the month from 1 to 12 and the day from 1 to 31
// whatever the month. The digits are checked before the sums below, which count on it.
bool isRunDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  const int day = (text[8] - '0') * 10 + (text[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The text's lines one after another, each a key and its words.
class Lines {
 public:
  // The text must end in a newline, as parseSavedRun makes sure beforehand. Without one, find
  // gives npos, end + 1 wraps to 0 and the loop would start again from the top. An empty text
  // gives no lines.
  explicit Lines(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      // The lines are views into the caller's text, as are the words cut from them, so that text
      // has to outlive this object and its readers.
      lines_.push_back(text.substr(at, end - at));
      at = end + 1;
    }
  }
  std::size_t size() const { return lines_.size(); }
  std::string_view at(std::size_t i) const { return lines_[i]; }
  // The next line, which must begin with `key`: its words after it.
  bool next(std::string_view key, std::vector<std::string_view>& words) {
    words.clear();
    if (next_ >= lines_.size()) return fail("it is cut short");
    // Moving on first makes next_ the number of this line counted from 1, which is what the
    // messages of fail, bad and outOfRange print.
    const std::string_view line = lines_[next_++];
    // The key must be followed by a blank or by the line's end, so that a longer word beginning
    // with the same letters does not pass for it.
    if (line.substr(0, key.size()) != key ||
        (line.size() > key.size() && line[key.size()] != ' '))
      return fail("line " + std::to_string(next_) + " is not its " + std::string(key));
    // Each pass starts on the blank before a word. In "wins 2 1" the first blank is at 4 and the
    // next at 6, giving "2"; then no blank is found, min puts the end at 8, and the word is "1".
    for (std::size_t at = key.size(); at < line.size();) {
      const std::size_t end = std::min(line.find(' ', at + 1), line.size());
      words.push_back(line.substr(at + 1, end - at - 1));
      // Two blanks in a row, or one at the line's end, leave an empty word; the writer makes
      // neither.
      if (words.back().empty()) return bad();
      at = end;
    }
    return true;
  }
  // The next line whole.
  bool nextLine(std::string_view& line) {
    if (next_ >= lines_.size()) return fail("it is cut short");
    line = lines_[next_++];
    return true;
  }
  bool bad() { return fail("line " + std::to_string(next_) + " is damaged"); }
  bool outOfRange() {
    return fail("line " + std::to_string(next_) + " has a number out of range");
  }
  // The first problem is the one kept, since later ones may only follow from it. The result is
  // always false, so that a caller can return it directly.
  bool fail(std::string problem) {
    if (problem_.empty()) problem_ = std::move(problem);
    return false;
  }
  std::size_t position() const { return next_; }
  void skipTo(std::size_t line) { next_ = line; }
  const std::string& problem() const { return problem_; }

 private:
  std::vector<std::string_view> lines_;
  std::size_t next_ = 0;
  std::string problem_;
};

// Fields of the text, one reader a line.
class Reader {
 public:
  explicit Reader(Lines& lines) : lines_(lines) {}

  bool numbers(std::string_view key, std::size_t n, std::int64_t largest,
               std::vector<std::int64_t>& out) {
    if (!lines_.next(key, words_)) return false;
    if (words_.size() != n) return lines_.bad();
    out.clear();
    for (const std::string_view w : words_) {
      // The limit is the caller's, and count applies it together with the rules for how a number
      // is spelt.
      const std::optional<std::int64_t> v = count(w, largest);
      if (!v) return lines_.outOfRange();
      out.push_back(*v);
    }
    return true;
  }
  bool number(std::string_view key, std::int64_t largest, int& out) {
    std::vector<std::int64_t> v;
    if (!numbers(key, 1, largest, v)) return false;
    // The cast loses nothing as long as callers pass a limit that fits an int; the largest used
    // here is kLargestRunCount, a thousand million.
    out = static_cast<int>(v[0]);
    return true;
  }
  template <std::size_t N>
  bool name(std::string_view key, const std::array<std::string_view, N>& names, std::size_t& out) {
    if (!lines_.next(key, words_)) return false;
    if (words_.size() != 1) return lines_.bad();
    const auto i = indexIn(names, words_[0]);
    if (!i) return lines_.bad();
    out = *i;
    return true;
  }
  // Words: the line's after its key, one or more.
  bool words(std::string_view key, std::vector<std::string_view>& out) {
    if (!lines_.next(key, out)) return false;
    return !out.empty() || lines_.bad();
  }
  bool hand(std::string_view key, HandCards& hand) {
    if (!lines_.next(key, words_)) return false;
    if (words_.empty()) return lines_.bad();
    // The count is held to kHandCapacity before it is used, which keeps the slots filled below
    // inside the array. The words must then be one more than the count: "2 12 45" is three.
    const std::optional<std::int64_t> n = count(words_[0], kHandCapacity);
    if (!n) return lines_.outOfRange();
    if (words_.size() != static_cast<std::size_t>(*n) + 1) return lines_.bad();
    hand = HandCards{};
    hand.count = static_cast<int>(*n);
    for (int i = 1; i <= hand.count; ++i) {
      const std::optional<std::int64_t> c = count(words_[static_cast<std::size_t>(i)], kDeckSize);
      // Zero passes count but is no card in a hand, though the same number is allowed for the card
      // in play.
      if (!c || *c == 0) return lines_.fail("a hand holds what is no card");
      hand.cards[static_cast<std::size_t>(i)] = static_cast<CardCode>(*c);
    }
    return true;
  }
  Lines& lines() { return lines_; }

 private:
  Lines& lines_;
  std::vector<std::string_view> words_;
};

// A move of the record flattened to what a line of the saved run holds.
struct FlatMove {
  std::size_t kind = 0;  // its letter's place in kKinds
  bool took = false;
  std::optional<Colour> named;
  std::int64_t card = 0;
  std::int64_t slot = 0;
};

// The kinds are places in kKinds: 0 a card played, 1 a colour named, 2 a card drawn, 3 one drawn
// as penalty, 4 a pass, 5 what remains. eventOf turns 5 into DeckRenewed, so a new sort of event
// needs its own letter and its own branch in both functions. Fields a kind does not use keep their
// defaults, which eventOf insists on.
FlatMove flatten(const SeenMove& m) {
  FlatMove f;
  if (const auto* p = m.as<CardPlayed>()) {
    f.card = p->card;
    f.slot = p->slot;
  } else if (const auto* n = m.as<ColourNamed>()) {
    f.kind = 1;
    f.named = n->colour;
  } else if (const auto* d = m.as<CardDrawn>()) {
    f.kind = d->penalty ? 3 : 2;
    f.took = d->took;
  } else {
    f.kind = m.is<Passed>() ? 4 : 5;
  }
  return f;
}

// The event of a flattened move, made by `side`; false for fields its kind does not carry.
bool eventOf(const FlatMove& f, Side side, Event& event) {
  // True when the fields carry nothing, as a pass and a renewed deck must have it. Without such
  // checks a line could hold values that the event drops.
  const bool plain = f.card == 0 && f.slot == 0 && !f.named && !f.took;
  switch (f.kind) {
    case 0:
      if (f.named || f.took || f.card == 0 || f.slot < 1 || f.slot > kHandCapacity) return false;
      event = CardPlayed{side, static_cast<int>(f.slot), static_cast<CardCode>(f.card)};
      return true;
    case 1:
      if (!f.named || f.card != 0 || f.slot != 0 || f.took) return false;
      event = ColourNamed{side, *f.named};
      return true;
    case 2:
    case 3:
      if (f.card != 0 || f.slot != 0 || f.named) return false;
      event = CardDrawn{side, f.took, f.kind == 3};
      return true;
    case 4:
      event = Passed{side};
      return plain;
    // Only kind 5 comes here: readSeenMove has already refused a letter that is not in kKinds.
    default:
      event = DeckRenewed{};
      return plain;
  }
}

bool readSeenMove(std::string_view line, SeenMove& m) {
  // "pPm0-B 45 12 3": side, kind, phase, a card taken, the colour named, the colour to follow;
  // the card played, the card in play and the slot it was played from.
  if (line.size() < 12 || line[6] != ' ') return false;
  // The six marks end at the blank at 6, so the first number starts at 7. In "pPm0-B 45 12 3"
  // blank is 9 and last is 12, which gives 45, 12 and 3. The shortest line, with three numbers of
  // one digit, has 12 characters. A fourth number would stay in the slot's text and make count
  // refuse it.
  const std::size_t blank = line.find(' ', 7);
  if (blank == std::string_view::npos) return false;
  const std::size_t last = line.find(' ', blank + 1);
  if (last == std::string_view::npos) return false;
  if (line[0] != 'p' && line[0] != 'c') return false;
  m.side = line[0] == 'p' ? Side::Player : Side::Computer;
  FlatMove f;
  // An unknown letter gives npos, which is tested together with the phase before either is used.
  f.kind = kKinds.find(line[1]);
  const std::size_t phase = kMovePhases.find(line[2]);
  if (f.kind == std::string_view::npos || phase == std::string_view::npos) return false;
  m.phase = static_cast<Phase>(phase);
  if (line[3] != '0' && line[3] != '1') return false;
  f.took = line[3] == '1';
  if (!colourFromLetter(line[4], f.named) || !colourFromLetter(line[5], m.colour)) return false;
  const auto card = count(line.substr(7, blank - 7), kDeckSize);
  const auto inPlay = count(line.substr(blank + 1, last - blank - 1), kDeckSize);
  const auto slot = count(line.substr(last + 1), kHandCapacity);
  if (!card || !inPlay || !slot) return false;
  f.card = *card;
  f.slot = *slot;
  m.inPlay = static_cast<CardCode>(*inPlay);
  // The side and the phase are set by now; the event is built last, when every field has passed
  // its own range.
  return eventOf(f, m.side, m.event);
}

ParsedSavedRun damagedRun(std::string problem) {
  // The kind is left at its default, so that default has to stand for damage.
  ParsedSavedRun p;
  p.problem = std::move(problem);
  return p;
}

// The run around the hand: where it stands and what the tally says of it.
const char* runProblem(const SavedRun& s) {
  // These checks join what the lines cannot show one by one. A hand that is over belongs to "Play
  // again?" and to no other stage, since it is scored before the question is asked.
  const Tally& t = s.run.tally;
  const HandState& hand = s.run.hand;
  const bool again = s.stage == RunStage::PlayAgain;
  if (again != hand.over())
    return again ? "it asks to play again before the hand is over"
                 : "its hand is over but not scored";
  // The game under way has no winner yet: in the hand of game 3 the wins must come to 2, and at
  // "Play again?" after it to 3.
  if (t.gameNumber < 1 || t.playerWins + t.computerWins != t.gameNumber - (again ? 0 : 1))
    return "its games do not add up";
  // A side scores only in the hands it wins, so two wins allow at most twice kMostPointsAHand.
  // That constant has 64 bits, which keeps the product from overflowing with wins near their
  // limit.
  if (t.playerTotal > kMostPointsAHand * t.playerWins ||
      t.computerTotal > kMostPointsAHand * t.computerWins || t.handScore > kMostPointsAHand)
    return "its totals do not add up";
  // After a scored hand, the score in the tally has to be the hand's own points, and its winner
  // needs at least one win.
  if (again && (t.handScore != hand.points() ||
                (hand.winner() == Side::Player ? t.playerWins : t.computerWins) < 1))
    return "its last hand is not in its tally";
  return nullptr;
}

}  // namespace

namespace {

void writeRun(Writer& w, const SavedRun& s) {
  const Tally& tally = s.run.tally;
  const Settings& settings = s.run.settings;
  w.key(kRunComment).end();
  w.key("version").number(kSavedRunVersion).end();
  w.key("began").word(s.began).end();
  w.key("against").word(kComputers[static_cast<std::size_t>(s.computer)]).end();
  w.key("stage").word(kStages[static_cast<std::size_t>(s.stage)]).end();
  w.key("settings")
      .word("fast")
      .number(settings.fastStart)
      .word("marks")
      .number(settings.marks)
      .word("sound")
      .number(settings.sound)
      .word("cheat")
      .word(kCheats[static_cast<std::size_t>(settings.cheat)])
      .end();
  w.key("game").number(tally.gameNumber).end();
  w.key("hand-score").number(tally.handScore).end();
  w.key("totals").number(tally.playerTotal).number(tally.computerTotal).end();
  w.key("wins").number(tally.playerWins).number(tally.computerWins).end();
  // Written as it is, without marks: the reader takes the whole rest of the line, so the state may
  // hold blanks but no newline.
  w.key("random").word(s.run.random.state()).end();
  w.key("computer-state").word(escaped(s.computerState)).end();
}

// Needs both the writer and the string behind it, because the pairs of the "played" line are put
// together directly in `out`. The two must be the same text, or the pairs would land elsewhere.
void writeTable(Writer& w, std::string& out, const Table& t) {
  w.key("deck");
  for (int i = 1; i <= kDeckSize; ++i) w.number(t.deck[i]);
  w.end();
  w.key("next").number(t.nextDeckIndex).end();
  writeHand(w, "player-hand", t.player);
  writeHand(w, "computer-hand", t.computer);
  w.key("in-play").number(t.cardInPlay).end();
  w.key("named").word(std::string(1, colourLetterOf(t.namedColour))).end();
  w.key("played");
  // The reader asks for at least one word after this key, so no cards played is written as a
  // hyphen and not as an empty line.
  if (t.played.total == 0) w.word("-");
  for (int c = 1; c <= kDeckSize; ++c) {
    // Cards not played are left out, and the loop runs in order of code; readPlayed relies on that
    // order. Card 3 once and card 26 twice give "3:1 26:2".
    if (t.played.times[c] == 0) continue;
    out += ' ';
    out += std::to_string(c);
    out += ':';
    out += std::to_string(t.played.times[c]);
  }
  w.end();
  w.key("not-followed")
      .number(maskOf(t.notFollowedBy(Side::Player)))
      .number(maskOf(t.notFollowedBy(Side::Computer)))
      .end();
}

void writeTurn(Writer& w, const HandState& hand) {
  w.key("turn")
      .word(kSideNames[static_cast<std::size_t>(hand.toMove())])
      .word(kPhases[static_cast<std::size_t>(hand.phase())])
      .word(kDraws[static_cast<std::size_t>(hand.drawn())])
      .end();
  w.key("penalty").number(hand.penaltyLeft()).number(hand.penaltyCards()).end();
  w.key("points").number(hand.points()).end();
  w.key("seen").number(static_cast<std::int64_t>(hand.seen().size())).end();
  for (const SeenMove& m : hand.seen()) {
    const FlatMove f = flatten(m);
    // The order of these six is fixed by place in readSeenMove. A card drawn and taken by the
    // computer in the move phase, with R to follow and 12 in play, gives "cDm1-R 0 12 0".
    const char letters[6] = {m.side == Side::Player ? 'p' : 'c',
                             kKinds[f.kind],
                             kMovePhases[static_cast<std::size_t>(m.phase)],
                             f.took ? '1' : '0',
                             colourLetterOf(f.named),
                             colourLetterOf(m.colour)};
    // The marks go in as the key, so the line starts with no blank and its seventh character is
    // the one before the first number.
    w.key(std::string_view(letters, 6)).number(f.card).number(m.inPlay).number(f.slot).end();
  }
}

std::string checksumText(std::string_view text) {
  // Sixteen hex digits, leading zeros kept.
  std::string sum(16, '0');
  const std::uint64_t n = checksumOf(text);
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, n, 16).ptr;
  // to_chars writes no leading zeros, so the digits are set against the right end: a sum of 0x1F
  // fills the last two places and leaves fourteen zeros before them.
  std::copy(digits, end, sum.end() - (end - digits));
  return sum;
}

using Refusal = std::optional<ParsedSavedRun>;

// Its first line, its version and its checksum, in a text whose every line ends: a refusal (damaged, or a later version's), or
// none for a text to read on.
Refusal frameRefusal(std::string_view text, Lines& lines) {
  // There is a first line to look at, because parseSavedRun has refused an empty text and one
  // without a final newline.
  if (lines.at(0) != kRunComment) return damagedRun("it is not a saved run");
  if (lines.size() < 2 || lines.at(1).substr(0, 8) != "version ")
    return damagedRun("it has no version line");
  const std::optional<std::int64_t> version = count(lines.at(1).substr(8), kLargestRunCount);
  if (!version || *version < 1) return damagedRun("its version is not a number");
  // Decided before the checksum is looked at, since a later form may end in another way and must
  // not be taken for damage. The version goes into `problem` for the caller. An earlier version is
  // not refused here but by the comparison that ends parseSavedRun, as the writer puts down
  // kSavedRunVersion alone.
  if (*version > kSavedRunVersion) {
    ParsedSavedRun later;
    later.kind = ParsedSavedRun::Kind::Later;
    later.problem = std::to_string(*version);
    return later;
  }
  // The checksum is the last line and counts every byte before it.
  const std::string_view last = lines.at(lines.size() - 1);
  if (last.substr(0, 9) != "checksum " || last.size() != 9 + 16)
    return damagedRun("it is cut short (it has no checksum)");
  // The bytes counted leave out the last line and its newline, the 1 taken off, which is how much
  // text there was when the writer took the sum.
  if (last.substr(9) != checksumText(text.substr(0, text.size() - last.size() - 1)))
    return damagedRun("its checksum does not match");
  return std::nullopt;
}

bool readSettings(const std::vector<std::string_view>& words, Settings& settings) {
  // Reads words[i + 1] without a check of its own, so the test for eight words has to come first
  // in the condition below.
  const auto flag = [&](std::size_t i, std::string_view key, bool& into) {
    if (words[i] != key || (words[i + 1] != "0" && words[i + 1] != "1")) return false;
    into = words[i + 1] == "1";
    return true;
  };
  if (words.size() != 8 || !flag(0, "fast", settings.fastStart) ||
      !flag(2, "marks", settings.marks) || !flag(4, "sound", settings.sound) ||
      words[6] != "cheat" || !indexIn(kCheats, words[7]))
    return false;
  settings.cheat = static_cast<Cheat>(*indexIn(kCheats, words[7]));
  return true;
}

// The lines of the run: when it began, its computer, its stage, settings, tally, random sources.
Refusal readRun(Reader& r, Lines& lines, SavedRun& s) {
  Tally& tally = s.run.tally;
  std::vector<std::string_view> words;
  std::vector<std::int64_t> numbers;
  std::size_t pick = 0;
  const auto fail = [&] { return damagedRun(lines.problem()); };
  if (!r.words("began", words)) return fail();
  if (words.size() != 1 || !isRunDate(words[0])) return damagedRun("line 3 has no date");
  s.began = words[0];
  if (!r.name("against", kComputers, pick)) return fail();
  s.computer = static_cast<ComputerPlay>(pick);
  if (!r.name("stage", kStages, pick)) return fail();
  s.stage = static_cast<RunStage>(pick);
  if (!r.words("settings", words)) return fail();
  if (!readSettings(words, s.run.settings))
    return damagedRun("line " + std::to_string(lines.position()) + " is damaged");
  if (!r.number("game", kLargestRunCount, tally.gameNumber) ||
      !r.number("hand-score", kLargestRunCount, tally.handScore))
    return fail();
  if (!r.numbers("totals", 2, kLargestRunCount, numbers)) return fail();
  tally.playerTotal = static_cast<int>(numbers[0]);
  tally.computerTotal = static_cast<int>(numbers[1]);
  if (!r.numbers("wins", 2, kLargestRunCount, numbers)) return fail();
  tally.playerWins = static_cast<int>(numbers[0]);
  tally.computerWins = static_cast<int>(numbers[1]);
  std::string_view line;
  // Taken whole and not word by word, so that setState sees the blanks of the state exactly as
  // they were written.
  if (!lines.nextLine(line)) return fail();
  if (line.substr(0, 7) != "random " || !s.run.random.setState(line.substr(7)))
    return damagedRun("its random source is damaged");
  if (!r.words("computer-state", words)) return fail();
  // The marks leave no blank in the state, so a second word here means damage.
  const std::optional<std::string> state = words.size() == 1 ? unescaped(words[0]) : std::nullopt;
  if (!state) return damagedRun("its computer's state is damaged");
  s.computerState = *state;
  return std::nullopt;
}

// "3:1 26:2": each card played, once, in order of code, with how often it was.
bool readPlayed(const std::vector<std::string_view>& words, Table& t) {
  if (words.size() == 1 && words[0] == "-") return true;
  // Codes must rise from one pair to the next, which rules out a card listed twice. Starting from
  // 0 refuses code 0 as well. "3:1 26:2" gives a total of 3.
  int previous = 0;
  for (const std::string_view w : words) {
    const std::size_t colon = w.find(':');
    const auto c =
        colon == std::string_view::npos ? std::nullopt : count(w.substr(0, colon), kDeckSize);
    // A count may not pass 0xFFFF, the most that the 16-bit place for it can hold.
    const auto n =
        colon == std::string_view::npos ? std::nullopt : count(w.substr(colon + 1), 0xFFFF);
    if (!c || !n || *c <= previous || *n == 0) return false;
    previous = static_cast<int>(*c);
    t.played.times[static_cast<std::size_t>(*c)] = static_cast<std::uint16_t>(*n);
    t.played.total += static_cast<int>(*n);
  }
  return true;
}

// The lines of the table: the deck, the hands, the card in play, the cards played.
Refusal readTable(Reader& r, Lines& lines, Table& t) {
  std::vector<std::string_view> words;
  std::vector<std::int64_t> numbers;
  const auto fail = [&] { return damagedRun(lines.problem()); };
  if (!r.words("deck", words)) return fail();
  if (words.size() != kDeckSize) return damagedRun("its deck is not the game's");
  for (int i = 1; i <= kDeckSize; ++i) {
    // The words are counted from 0 and the deck from 1, hence the i - 1.
    const auto c = count(words[static_cast<std::size_t>(i - 1)], kDeckSize);
    if (!c || *c == 0) return damagedRun("its deck is not the game's");
    t.deck[static_cast<std::size_t>(i)] = static_cast<CardCode>(*c);
  }
  // One more than kDeckSize is allowed: the index then stands just past the last card.
  if (!r.number("next", kDeckSize + 1, t.nextDeckIndex)) return fail();
  if (!r.hand("player-hand", t.player) || !r.hand("computer-hand", t.computer)) return fail();
  int inPlay = 0;
  if (!r.number("in-play", kDeckSize, inPlay)) return fail();
  t.cardInPlay = static_cast<CardCode>(inPlay);
  if (!r.words("named", words)) return fail();
  if (words.size() != 1 || words[0].size() != 1 || !colourFromLetter(words[0][0], t.namedColour))
    return damagedRun("its named colour is no colour");
  if (!r.words("played", words)) return fail();
  if (!readPlayed(words, t)) return damagedRun("its cards played are damaged");
  if (!r.numbers("not-followed", 2, 15, numbers)) return fail();
  // The opposite of maskOf, the player's number first: 10 has bits 1 and 3 set and adds the
  // colours of those values. The shift is done before the `&`.
  for (int side = 0; side < 2; ++side)
    for (const Colour c : kSuits)
      if (numbers[static_cast<std::size_t>(side)] >> static_cast<int>(c) & 1)
        t.notFollowed[static_cast<std::size_t>(side)].add(c);
  return std::nullopt;
}

// The lines of the turn and the hand's record.
Refusal readTurn(Reader& r, Lines& lines, HandParts& hand, std::size_t textSize) {
  std::vector<std::string_view> words;
  std::vector<std::int64_t> numbers;
  const auto fail = [&] { return damagedRun(lines.problem()); };
  if (!r.words("turn", words)) return fail();
  // The words are looked at only when there are three, so a short line ends in a refusal and not
  // in a read past the vector.
  const auto side = words.size() == 3 ? indexIn(kSideNames, words[0]) : std::nullopt;
  const auto phase = words.size() == 3 ? indexIn(kPhases, words[1]) : std::nullopt;
  const auto drawn = words.size() == 3 ? indexIn(kDraws, words[2]) : std::nullopt;
  if (!side || !phase || !drawn) return damagedRun("its phase cannot be");
  hand.toMove = static_cast<Side>(*side);
  hand.phase = static_cast<Phase>(*phase);
  hand.drawn = static_cast<TurnDraw>(*drawn);
  if (!r.numbers("penalty", 2, 4, numbers)) return fail();
  hand.penaltyLeft = static_cast<int>(numbers[0]);
  hand.penaltyCards = static_cast<int>(numbers[1]);
  if (!r.number("points", kMostPointsAHand, hand.points)) return fail();
  int moves = 0;
  // Each move takes a line of at least 13 bytes.
  if (!r.number("seen", static_cast<std::int64_t>(textSize / 13), moves)) return fail();
  // The limit above matters here: the room asked for cannot exceed what the text could fill. A
  // text of 1,300 bytes allows at most 100 moves, whatever number the line claims.
  hand.seen.resize(static_cast<std::size_t>(moves));
  for (SeenMove& m : hand.seen) {
    std::string_view line;
    if (!lines.nextLine(line)) return fail();
    if (!readSeenMove(line, m))
      return damagedRun("line " + std::to_string(lines.position()) + " is no move of the hand");
  }
  // After the moves just the checksum line may be left, at index size - 1; frameRefusal has
  // already checked it.
  if (lines.position() != lines.size() - 1) return damagedRun("it has lines past its end");
  return std::nullopt;
}

}  // namespace

std::string formatSavedRun(const SavedRun& s) {
  std::string out;
  // The room is an estimate that saves copying as the text grows; a longer text still fits.
  out.reserve(8192 + s.run.hand.seen().size() * 16 + s.computerState.size());
  Writer w(out);
  writeRun(w, s);
  writeTable(w, out, s.run.hand.table);
  writeTurn(w, s.run.hand);
  // Taken into a string of its own before the key is added, because the writer appends to `out`
  // and the sum must not cover its own line.
  const std::string sum = checksumText(out);
  w.key("checksum").word(sum).end();
  return out;
}

ParsedSavedRun parseSavedRun(std::string_view text) {
  if (text.empty()) return damagedRun("it is empty");
  if (text.size() > kLargestSavedRunBytes) return damagedRun("it is far too large");
  // Every line ends, the last too: the lines can be taken apart.
  if (text.back() != '\n') return damagedRun("its last line is cut short");
  // Keeps views into `text`, so whatever goes into the result is copied out of it, as the date and
  // the computer's state are.
  Lines lines(text);
  if (Refusal refused = frameRefusal(text, lines)) return std::move(*refused);
  ParsedSavedRun out;
  SavedRun& s = out.saved;
  HandParts hand;
  // Steps over the comment and the version, which frameRefusal looked at by index without moving
  // the position.
  lines.skipTo(2);
  Reader r(lines);
  if (Refusal refused = readRun(r, lines, s)) return std::move(*refused);
  if (Refusal refused = readTable(r, lines, hand.table)) return std::move(*refused);
  if (Refusal refused = readTurn(r, lines, hand, text.size())) return std::move(*refused);
  std::string problem;
  // The hand is rebuilt as a whole from its parts, which are moved away here and not used again.
  // If they do not make a hand, `problem` says why.
  std::optional<HandState> restored = HandState::fromParts(std::move(hand), problem);
  if (!restored) return damagedRun(problem);
  s.run.hand = std::move(*restored);
  if (const char* why = runProblem(s)) return damagedRun(why);
  // The one form the writer gives: anything else read the same is not its text.
  if (formatSavedRun(s) != text) return damagedRun("it is not in the form TELVA writes");
  // Set last, so that a result counts as read after every check has passed.
  out.kind = ParsedSavedRun::Kind::Read;
  return out;
}

}  // namespace telva
