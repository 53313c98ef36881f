#include "rules/computer_state.hpp"

#include <bit>
#include <charconv>
#include <cstring>

namespace telva {

namespace {

constexpr std::string_view kStrongTag = "strong2";
constexpr std::size_t kMostHands = 1 << 16;

// The words of the line are joined by commas: a saved run then keeps the line as it is, with no
// marks for blanks.
constexpr char kGap = ',';

class StateWriter {
 public:
  StateWriter& number(std::uint64_t n) {
    char digits[17];
    const auto end = std::to_chars(digits, digits + sizeof digits, n, 16).ptr;
    if (!text.empty()) text += kGap;
    text.append(digits, end);
    return *this;
  }
  StateWriter& word(std::string_view w) {
    if (!text.empty()) text += kGap;
    text += w;
    return *this;
  }
  std::string text;
};

// Reads the words of a line one by one; any word out of place fails it from there on.
class StateReader {
 public:
  explicit StateReader(std::string_view text) : rest_(text) {}
  bool ok() const { return ok_; }
  bool atEnd() const { return ok_ && rest_.empty(); }
  std::string_view word() {
    if (!ok_ || rest_.empty()) return fail();
    const std::size_t gap = rest_.find(kGap);
    const std::string_view w = rest_.substr(0, gap);
    rest_ = gap == std::string_view::npos ? std::string_view{} : rest_.substr(gap + 1);
    if (w.empty() || (gap != std::string_view::npos && rest_.empty())) return fail();
    return w;
  }
  // A number of at most `largest`.
  std::uint64_t number(std::uint64_t largest = ~std::uint64_t{0}) {
    const std::string_view w = word();
    std::uint64_t n = 0;
    if (!ok_) return 0;
    const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), n, 16);
    if (error != std::errc() || end != w.data() + w.size() || n > largest) fail();
    return ok_ ? n : 0;
  }
  void expect(std::string_view w) {
    if (word() != w) fail();
  }
  std::string_view fail() {
    ok_ = false;
    return {};
  }

 private:
  std::string_view rest_;
  bool ok_ = true;
};

// The cards at the places below the next one (a place a card left keeps its code, as the index
// does), and which places hold a card; the rest of the index follows from those.
void writeIndex(StateWriter& w, const HandIndex& h) {
  w.number(static_cast<std::uint64_t>(h.nextPlace)).number(h.all);
  for (int p = 0; p < h.nextPlace; ++p) w.number(h.cards[p]);
}

bool readIndex(StateReader& r, HandIndex& h) {
  h = HandIndex{};
  const int next = static_cast<int>(r.number(HandIndex::kPlaces));
  const std::uint64_t all = r.number();
  for (int p = 0; p < next && r.ok(); ++p) h.cards[p] = static_cast<std::uint8_t>(r.number(kDeckSize));
  if (!r.ok() || (next < HandIndex::kPlaces && (all >> next) != 0)) return false;
  h.nextPlace = next;
  for (std::uint64_t left = all; left != 0; left &= left - 1) {
    const int place = std::countr_zero(left);
    const std::uint8_t card = h.cards[place];
    h.cards[place] = 0;
    h.putAt(place, card);
  }
  return true;
}

// A set as its two words of bits, card c at bit c.
void writeSet(StateWriter& w, const CardSet& set) {
  std::uint64_t words[2] = {};
  set.forEach([&](int card) { words[card >> 6] |= std::uint64_t{1} << (card & 63); });
  w.number(words[0]).number(words[1]);
}

bool readSet(StateReader& r, CardSet& set) {
  set = CardSet{};
  const std::uint64_t words[2] = {r.number(), r.number()};
  // Bit 0 is no card, and there are none past the deck's last.
  constexpr std::uint64_t kPastDeck = ~std::uint64_t{0} << (kDeckSize + 1 - 64);
  if (!r.ok() || (words[0] & 1) != 0 || (words[1] & kPastDeck) != 0) return r.fail(), false;
  for (int w = 0; w < 2; ++w)
    for (std::uint64_t b = words[w]; b != 0; b &= b - 1) set.add(w * 64 + std::countr_zero(b));
  return true;
}

// A weight's bits, exactly (memcpy: not every standard library here has std::bit_cast).
std::uint64_t bitsOf(double d) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

double weightOf(std::uint64_t bits) {
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace

// Friend of OpponentBelief: its whole state, its settings aside (they come with the player).
struct BeliefText {
  // What it learnt of the opponent over the run: the moves read, and each rate's fit, exactly.
  static void writeHabits(StateWriter& w, const OpponentHabits& h) {
    w.number(static_cast<std::uint64_t>(h.moves));
    for (const double d : h.playFit) w.number(bitsOf(d));
    for (const double d : h.colourFit) w.number(bitsOf(d));
    for (const double d : h.drawFit) w.number(bitsOf(d));
  }
  static bool readHabits(StateReader& r, OpponentHabits& h) {
    h.moves = static_cast<long>(r.number(std::uint64_t{1} << 30));
    for (double& d : h.playFit) d = weightOf(r.number());
    for (double& d : h.colourFit) d = weightOf(r.number());
    for (double& d : h.drawFit) d = weightOf(r.number());
    return r.ok();
  }
  static void write(StateWriter& w, const OpponentBelief& b) {
    writeHabits(w, b.habits_);
    w.number(b.them_ == Side::Player ? 0 : 1).number(b.usable_ ? 1 : 0).number(b.read_);
    w.number(b.digest_).number(b.random_);
    writeSet(w, b.known_);
    w.number(b.hands_.size());
    for (const OpponentBelief::Hand& h : b.hands_) {
      writeIndex(w, h.cards);
      writeSet(w, h.unseen);
      w.number(bitsOf(h.weight)).number(static_cast<std::uint64_t>(h.drawnPlace + 1));
    }
  }
  static bool read(StateReader& r, OpponentBelief& b) {
    if (!readHabits(r, b.habits_)) return false;
    b.them_ = r.number(1) == 0 ? Side::Player : Side::Computer;
    b.usable_ = r.number(1) == 1;
    b.read_ = static_cast<std::size_t>(r.number(1u << 30));
    b.digest_ = r.number();
    b.random_ = r.number();
    if (!readSet(r, b.known_)) return false;
    b.hands_.resize(static_cast<std::size_t>(r.number(kMostHands)));
    for (OpponentBelief::Hand& h : b.hands_) {
      if (!r.ok() || !readIndex(r, h.cards) || !readSet(r, h.unseen)) return false;
      h.weight = weightOf(r.number());
      h.drawnPlace = static_cast<int>(r.number(HandIndex::kPlaces)) - 1;
    }
    return r.ok();
  }
};

std::string formatStrongState(const StrongState& state) {
  StateWriter w;
  w.word(kStrongTag).number(state.random);
  BeliefText::write(w, state.belief);
  return w.text;
}

bool readStrongState(std::string_view text, StrongState& into) {
  StateReader r(text);
  StrongState read = into;
  r.expect(kStrongTag);
  read.random = r.number();
  if (!BeliefText::read(r, read.belief) || !r.atEnd()) return false;
  into = std::move(read);
  return true;
}

}  // namespace telva
