#include "support/reference_runs.hpp"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>

#include "console/console.hpp"
#include "console/scripted_backend.hpp"
#include "game/run.hpp"
#include "support/bot.hpp"
#include "support/text_lines.hpp"

namespace telva::testing {

namespace {

class Fnv {
 public:
  void add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
      hash_ ^= bytes[i];
      hash_ *= 1099511628211ULL;
    }
  }
  void add(const std::string& text) { add(text.data(), text.size()); }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 14695981039346656037ULL;
};

// Each cell's character, foreground and background, row by row. A row's cells lie in one
// array, three bytes each in that order, so a row is hashed as one run of bytes: the hash is
// taken at every wait of 240 runs, and in the sanitizer build cell by cell was most of the time.
static_assert(sizeof(Cell) == 3 && offsetof(Cell, ch) == 0 && offsetof(Cell, fg) == 1 &&
              offsetof(Cell, bg) == 2);
std::uint64_t screenHash(const Screen& screen) {
  Fnv h;
  for (int r = 1; r <= kScreenRows; ++r) h.add(&screen.at(r, 1), kScreenColumns * sizeof(Cell));
  return h.value();
}

std::string hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// A key or click as the recording writes it: the bytes the game's keys were once carried in (a
// character; NUL and the scan code; NUL, 255, the row and the column), in hexadecimal.
std::string keyText(const Input& in) {
  std::string k;
  if (const Click* c = std::get_if<Click>(&in)) {
    k = {'\0', static_cast<char>(255), static_cast<char>(c->row), static_cast<char>(c->column)};
  } else if (const Key key = std::get<Key>(in); key.extended) {
    k = {'\0', static_cast<char>(key.scan)};
  } else {
    k = std::string(1, key.ch);
  }
  std::string out;
  for (unsigned char ch : k) {
    char part[4];
    std::snprintf(part, sizeof part, "%02x", ch);
    out += part;
  }
  return out;
}

// Keys a restless player presses: toggles, help, arrows, draws, plays, letters that answer
// nothing, colour letters, an extended key no one binds. Never Esc or n, which end the run.
const std::array<Key, 18>& strayKeys() {
  static const std::array<Key, 18> keys = {'s',
                                           'C',
                                           'c',
                                           '?',
                                           '/',
                                           key::kUp,
                                           key::kDown,
                                           key::kLeft,
                                           key::kRight,
                                           key::kEnd,
                                           key::kEnterKey,
                                           'x',
                                           '7',
                                           'b',
                                           'R',
                                           '\x01',
                                           key::extended(key::kScanHome),
                                           'y'};
  return keys;
}

// The scripted back end, hashing what the player meets in the order it comes.
class HashingBackend : public ScriptedBackend {
 public:
  HashingBackend(double typeAhead, std::uint64_t seed, std::ostream* dump)
      : typeAhead_(typeAhead), random_(seed), dump_(dump) {}

  void present(const Screen& screen) override {
    ScriptedBackend::present(screen);
    last_ = screen;
  }
  std::optional<Input> takeInput() override {
    std::optional<Input> k = ScriptedBackend::takeInput();
    if (k) note("key " + keyText(*k));
    return k;
  }
  void sleep(double seconds, bool stopOnKey, double requested) override {
    char text[64];
    std::snprintf(text, sizeof text, "%s %.4f ", stopOnKey ? "pause" : "wait", requested);
    note(text + hex(screenHash(last_)));
    if (typeAhead_ > 0 && chance() < typeAhead_)
      typeAhead(strayKeys()[random_() % strayKeys().size()]);
    ScriptedBackend::sleep(seconds, stopOnKey, requested);
  }
  void waitForInput() override {
    note("block " + hex(screenHash(last_)));
    if (dump_ && std::getenv("TELVA_REFERENCE_SCREENS")) dumpScreen();
    ScriptedBackend::waitForInput();
  }
  void tone(int freqHz, int ticks) override {
    note("tone " + std::to_string(freqHz) + " " + std::to_string(ticks));
    ScriptedBackend::tone(freqHz, ticks);
  }

  // The screen as text with each cell's colours, for comparing two builds by eye.
  void dumpScreen() {
    for (int r = 1; r <= kScreenRows; ++r) {
      std::string chars;
      std::string colours;
      for (int c = 1; c <= kScreenColumns; ++c) {
        const Cell& cell = last_.at(r, c);
        chars += cell.ch >= 32 && cell.ch < 127 ? static_cast<char>(cell.ch) : '#';
        colours += "0123456789abcdefghijklmnopqrstuv"[cell.fg & 31];
        colours += "01234567"[cell.bg & 7];
      }
      *dump_ << "  |" << chars << "|\n  |" << colours << "|\n";
    }
  }

  double chance() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
  std::mt19937_64& random() { return random_; }
  std::uint64_t hash() const { return hash_.value(); }
  long entries() const { return entries_; }

 private:
  void note(const std::string& entry) {
    hash_.add(entry);
    hash_.add("\n", 1);
    ++entries_;
    if (dump_) *dump_ << entry << '\n';
  }

  double typeAhead_;
  std::mt19937_64 random_;
  std::ostream* dump_;
  Screen last_;
  Fnv hash_;
  long entries_ = 0;
};

bool showsAt(const Screen& screen, int row, std::string_view text) {
  return screen.textAt(row, 1, static_cast<int>(text.size())) == text;
}

const char* endingOf(const RunOutcome& out) {
  switch (out.kind) {
    case RunOutcome::Kind::Closed:
      return "closed";
    case RunOutcome::Kind::Crashed:
      return "crashed";
    case RunOutcome::Kind::Stopped:
      break;
  }
  return "stopped";
}

}  // namespace

std::vector<ReferenceRun> referenceRuns() {
  std::vector<ReferenceRun> runs;
  for (std::uint64_t seed = 1; seed <= 240; ++seed) {
    ReferenceRun r;
    r.seed = seed;
    r.strong = seed % 4 == 0;
    r.marks = seed % 3 == 0;
    r.fastStart = seed % 2 == 1;
    r.hands = 2 + static_cast<int>(seed % 3);
    r.mischief = 0.05 * static_cast<double>(seed % 4);
    // Every fifth run hoards: hands of three and four rows, full hands, a deck that comes round.
    r.hoard = seed % 5 == 2 ? 0.97 : 0.0;
    r.clicks = seed % 6 == 1 ? 0.2 : 0.03;
    r.typeAhead = seed % 7 == 3 ? 0.25 : 0.04;
    runs.push_back(r);
  }
  return runs;
}

ReferenceResult playReferenceRun(const ReferenceRun& run, std::ostream* dump,
                                 const AtEachWait& atEachWait) {
  HashingBackend backend(run.typeAhead, run.seed * 7919 + 17, dump);
  backend.keepLog(false);
  backend.keepFrames(false);
  Console con(backend);
  GameState state;
  Bot bot(backend, state, run.hands, run.mischief, run.seed);
  backend.whenIdle([&]() -> std::optional<Input> {
    const Screen& shown = backend.shown();
    if (atEachWait) atEachWait(state, showsAt(shown, 22, "Play again?"));
    const bool turn = showsAt(shown, 20, "Your turn.");
    if (turn && run.hoard > 0 && backend.chance() < run.hoard) return key::kEnd;
    if (run.clicks > 0 && backend.chance() < run.clicks && !showsAt(shown, 22, "Play again?")) {
      const int row = 1 + static_cast<int>(backend.random()() % kScreenRows);
      const int column = 1 + static_cast<int>(backend.random()() % kScreenColumns);
      return Click{row, column};
    }
    return bot.nextKey();
  });
  Options options;
  options.seed = run.seed;
  options.fastStart = run.fastStart;
  options.marks = run.marks ? MarksMode::On : MarksMode::Off;
  options.computer = run.strong ? ComputerPlay::Strong : ComputerPlay::Classic;
  const RunOutcome out = runProgram(con, state, options);
  ReferenceResult result;
  result.hash = backend.hash();
  result.entries = backend.entries();
  result.ending = endingOf(out) + std::string(" ") + std::to_string(out.status) + " after " +
                  std::to_string(state.tally.playerWins + state.tally.computerWins) + " hands";
  return result;
}

std::string referenceFile() {
  return sourceFile("tests/game/reference_runs.txt");
}

std::string referenceLine(const ReferenceRun& run, const ReferenceResult& result) {
  char text[200];
  std::snprintf(text, sizeof text, "seed %llu %s%s%s hands %d: %s %ld entries, %s",
                static_cast<unsigned long long>(run.seed), run.strong ? "strong" : "classic",
                run.marks ? " marks" : "", run.fastStart ? " fast" : "", run.hands,
                hex(result.hash).c_str(), result.entries, result.ending.c_str());
  return text;
}

}  // namespace telva::testing
