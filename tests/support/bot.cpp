/*
 * Answers the game's prompts from the screen shown and the player's cards in the game state.
 * nextKey finds out which prompt is up and returns one key for it; at a turn it gets the slot from
 * firstPlayableSlot and moves the card cursor one step per call until Enter can be pressed. The
 * bot only reads the state, so its keys are its sole influence on the game. botRun puts backend,
 * console, state and bot together for a complete run.
 */
#include "support/bot.hpp"

#include <array>

#include "game/run.hpp"

namespace telva::testing {

namespace {

// The bot's own reading of the cards, independent of the game's code.
char colourOf(CardCode c) {
  // Each colour has a block of 27 codes, and p is the place within it. Code 28 gives p = 1 and
  // block 1, so 'G'; places 26 and 27 are wild in every block.
  const int p = (c - 1) % 27 + 1;
  if (p >= 26) return 'X';
  return "BGRY"[(c - 1) / 27];
}

int valueOf(CardCode c) {
  // Places 2 and 3 both give 1, and 18 and 19 give 9. From place 20 on, 100 is added so that word
  // cards cannot equal a number.
  return (c - 1) % 27 + 1 >= 20 ? ((c - 1) % 27 + 1 - 20) / 2 + 100 : ((c - 1) % 27 + 1) / 2;
}

bool isW(CardCode c) {
  return (c - 1) % 27 + 1 == 26;
}
bool isWD4(CardCode c) {
  return (c - 1) % 27 + 1 == 27;
}

}  // namespace

Bot::Bot(ScriptedBackend& backend, const GameState& state, int handsToPlay, double mischief,
         std::uint64_t seed)
    : backend_(backend),
      state_(state),
      handsToPlay_(handsToPlay),
      mischief_(mischief),
      random_(seed) {}

void Bot::attach() {
  backend_.whenIdle([this] { return nextKey(); });
}

bool Bot::shows(int r, int column, std::string_view text) const {
  const Screen& screen = backend_.shown();
  // The last column where the text still fits: 61 for 20 characters.
  const int last = kScreenColumns - static_cast<int>(text.size()) + 1;
  for (int c = column == 0 ? 1 : column; c <= (column == 0 ? last : column); ++c) {
    std::size_t i = 0;
    while (i < text.size() &&
           screen.at(r, c + static_cast<int>(i)).ch == static_cast<unsigned char>(text[i]))
      ++i;
    if (i == text.size()) return true;
  }
  return false;
}

int Bot::firstPlayableSlot(const GameState& s) {
  const CardCode top = s.hand.table.cardInPlay;
  const bool wildOnTop = isW(top) || isWD4(top);
  const auto named = s.hand.table.namedColour;
  const char current = wildOnTop ? (named ? colourLetter(*named) : '?') : colourOf(top);
  // The whole hand is looked through first, as a WD4 is ruled out by a matching colour in a later
  // slot too.
  bool holdsCurrent = false;
  for (int i = 1; i <= s.hand.table.player.count; ++i)
    holdsCurrent |= colourOf(s.hand.table.player.cards[i]) == current;
  for (int i = 1; i <= s.hand.table.player.count; ++i) {
    const CardCode c = s.hand.table.player.cards[i];
    if (isW(c)) return i;
    if (isWD4(c)) {
      if (!holdsCurrent) return i;
      continue;
    }
    if (colourOf(c) == current) return i;
    if (!wildOnTop && valueOf(c) == valueOf(top)) return i;
  }
  return 0;
}

std::optional<Input> Bot::nextKey() {
  ++keysPressed_;
  if (shows(22, 1, "Play again?")) {
    ++handsFinished_;
    return Key(handsFinished_ < handsToPlay_ ? 'y' : 'n');
  }
  if (shows(24, 0, "Press a key to play.")) return Key(' ');
  if (shows(20, 1, "What color?")) {
    std::array<int, 4> counts{};
    for (int i = 1; i <= state_.hand.table.player.count; ++i) {
      const char c = colourOf(state_.hand.table.player.cards[i]);
      for (int k = 0; k < 4; ++k)
        if ("BGRY"[k] == c) ++counts[k];
    }
    // On a tie the earlier colour stays, and a hand of wild cards only names 'b'.
    int best = 0;
    for (int k = 1; k < 4; ++k)
      if (counts[k] > counts[best]) best = k;
    return Key("bgry"[best]);
  }
  if (!shows(20, 1, "Your turn.")) return std::nullopt;  // nothing a player could answer

  std::uniform_real_distribution<double> chance(0.0, 1.0);
  // With mischief at 0 no random number is drawn.
  if (mischief_ > 0 && chance(random_) < mischief_) {
    static const std::array<Key, 10> stray = {
        's', 'C', '?', key::kUp, key::kDown, key::kLeft, 'x', '\x01', key::extended(key::kScanHome),
        '7'};
    return stray[random_() % stray.size()];
  }
  const int slot = firstPlayableSlot(state_);
  if (slot == 0) return key::kEnd;  // draw, and at the next prompt pass
  if (state_.view.cursor != slot) return key::kRight;
  return key::kEnterKey;
}

Options seededOptions(std::uint64_t seed, ComputerPlay computer) {
  Options o;
  o.seed = seed;
  o.computer = computer;
  return o;
}

Tally botRun(const Options& options, int games) {
  ScriptedBackend backend;
  Console con(backend);
  GameState state;
  Bot bot(backend, state, games, 0.0, 7);
  bot.attach();
  runProgram(con, state, options);
  return state.tally;
}

}  // namespace telva::testing
