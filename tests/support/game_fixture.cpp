/*
 * Drives real hands inside a test: cards are laid on the table by code, the game's own loop plays
 * them, and the screen and log are read back as plain text. The helpers share the hand in the
 * game's state, so a test sets the cards first, then plays, then reads. playMove does the playing
 * for playerTurn and computerMoves, while applyCardEffect enters the loop just after a card was
 * laid.
 */
#include "support/game_fixture.hpp"

#include <sstream>
#include <stdexcept>

#include "game/scoring.hpp"
#include "game/turn_loop.hpp"
#include "rules/hand_loop.hpp"

namespace telva::testing {

// The outcome is worked out from the table before and after: a move that leaves the count of
// played cards unchanged is a pass.
TurnOutcome playMove(TestGame& g, Player& computer) {
  HandState& hand = g.state.hand;
  const Side mover = hand.toMove();
  const int playedBefore = hand.table.played.total;
  // A limit of 1 lets one new move begin; a move already under way gets 0, so it is finished and
  // no other follows.
  const HandResult r = playOn(g.state, g.con, computer, hand.phase() == Phase::Move ? 1 : 0);
  if (r.quit) return TurnOutcome::Quit;
  if (hand.table.played.total == playedBefore) return TurnOutcome::Passed;
  // A hand that is over gives plain Played, whoever is to move in it.
  const bool again = !hand.over() && hand.toMove() == mover;
  return again ? TurnOutcome::PlayedMovesAgain : TurnOutcome::Played;
}

HandResult TestGame::endHand() {
  HandState& hand = state.hand;
  // The player wins whenever the computer still holds cards, even if the player holds some too.
  // The hand must be set to won before resultOf reads it.
  hand =
      HandState::wonBy(hand.table, hand.table.computer.count <= 0 ? Side::Computer : Side::Player);
  const HandResult result = resultOf(hand);
  scoreInto(state.tally, result);
  endOfHand(state, con, result);
  return result;
}

TurnOutcome playerTurn(TestGame& g) {
  // A hand already on the player's turn is left as it is, so a move under way keeps its phase.
  if (g.state.hand.toMove() != Side::Player)
    g.state.hand = HandState::at(g.state.hand.table, Side::Player);
  return playMove(g);
}

bool applyCardEffect(TestGame& g, Side mover, Player& computer) {
  HandState& hand = g.state.hand;
  // Read before the loop runs: the answer is the card's own effect, not whose turn it is
  // afterwards.
  const bool again = effectOf(hand.table.cardInPlay, mover).moveAgain;
  hand = HandState::afterPlay(hand.table, mover);
  playOn(g.state, g.con, computer, 0);
  return again;
}

bool computerMoves(TestGame& g, Player& computer) {
  HandState& hand = g.state.hand;
  // The hand is a reference into the game's state, so the loop below sees what each playMove
  // changed.
  hand = HandState::at(hand.table, Side::Computer);
  while (!hand.over() && hand.toMove() == Side::Computer) playMove(g, computer);
  return hand.over();
}

// Each colour has a block of 27 codes: 0 at position 1, the pairs at 2 to 25, W at 26, WD4 at 27.
// Red 7 is 27 * 2 + 14 = 68 and its second copy 69. The copy is not checked: 3 would give 70, a
// red 8.
CardCode code(char colour, const std::string& token, int copy) {
  int block = 0;
  switch (colour) {
    case 'B':
      block = 0;
      break;
    case 'G':
      block = 1;
      break;
    case 'R':
      block = 2;
      break;
    case 'Y':
      block = 3;
      break;
    // X or any other letter falls in the first block, so such wild cards are codes 26 and 27.
    default:
      block = 0;
      break;
  }
  int position = 0;
  if (token == "0") {
    position = 1;
  } else if (token.size() == 1 && token[0] >= '1' && token[0] <= '9') {
    position = 2 * (token[0] - '0') + (copy - 1);
  } else if (token == "D2") {
    position = 20 + (copy - 1);
  } else if (token == "R") {
    position = 22 + (copy - 1);
  } else if (token == "S") {
    position = 24 + (copy - 1);
  } else if (token == "W") {
    position = 26;
  } else if (token == "WD4") {
    position = 27;
  } else {
    throw std::invalid_argument("no such card: " + token);
  }
  return static_cast<CardCode>(27 * block + position);
}

std::optional<Colour> colourNamed(const std::string& letter) {
  // The whole text is compared, so a longer one that merely starts with a colour letter names
  // nothing.
  for (Colour c : kSuits)
    if (letter == std::string(1, colourLetter(c))) return c;
  return std::nullopt;
}

std::vector<HandState> computerTurns(Player& player, Player& computer, std::uint64_t seed,
                                     int wanted, int fewestSeen) {
  std::vector<HandState> found;
  Dealer dealer(seed);
  // Deals hand after hand until enough positions are found; a fewestSeen that no hand reaches
  // would keep this running for good.
  while (static_cast<int>(found.size()) < wanted) {
    Table table;
    dealer.deal(table);
    // The hand that fills the list is still played to its end, so the callback checks the count
    // again before each addition.
    playHand(table, player, computer, [&](const HandState& before, const Action&) {
      if (before.phase() == Phase::Move && before.toMove() == Side::Computer &&
          static_cast<int>(before.seen().size()) >= fewestSeen &&
          static_cast<int>(found.size()) < wanted)
        found.push_back(before);
    });
  }
  return found;
}

void give(HandCards& hand, std::initializer_list<CardCode> cards) {
  hand = HandCards{};
  for (CardCode c : cards) hand.cards[++hand.count] = c;
}

std::vector<CardCode> blueHand() {
  return {code('B', "1"), code('B', "2"), code('B', "3"), code('B', "4"), code('B', "5")};
}

std::string padded(const std::string& s, std::size_t width) {
  std::string out = s;
  out.resize(width, ' ');
  return out;
}

std::string readable(const std::string& pcText) {
  std::string out;
  for (char ch : pcText) {
    // Where char is signed, code 196 would be negative and match no case without the cast.
    switch (static_cast<unsigned char>(ch)) {
      case 196:
        out += '-';
        break;
      case 179:
        out += '|';
        break;
      case 218:
      case 191:
      case 192:
      case 217:
        out += '+';
        break;
      case 219:
        out += '#';
        break;
      case 24:
        out += '^';
        break;
      case 25:
        out += 'v';
        break;
      case 26:
        out += '>';
        break;
      case 27:
        out += '<';
        break;
      default:
        out += ch;
        break;
    }
  }
  return out;
}

std::string TestGame::row(int r) const {
  return readable(con.screen().rowText(r));
}

std::string TestGame::text(int r, int column, int length) const {
  return readable(con.screen().textAt(r, column, length));
}

void TestGame::setPlayerHand(std::initializer_list<CardCode> cards) {
  // Clearing every slot keeps cards of an earlier, longer hand from staying behind the new count.
  state.hand.table.player.cards.fill(0);
  int i = 0;
  for (CardCode c : cards) state.hand.table.player.cards[++i] = c;
  state.hand.table.player.count = static_cast<std::int16_t>(i);
}

void TestGame::setComputerHand(std::initializer_list<CardCode> cards) {
  state.hand.table.computer.cards.fill(0);
  int i = 0;
  for (CardCode c : cards) state.hand.table.computer.cards[++i] = c;
  state.hand.table.computer.count = static_cast<std::int16_t>(i);
}

std::vector<LogEntry> TestGame::logOf(LogEntry::Kind kind) const {
  std::vector<LogEntry> out;
  for (const auto& e : backend.log())
    if (e.kind == kind) out.push_back(e);
  return out;
}

std::vector<std::string> TestGame::timeline() const {
  std::vector<std::string> out;
  for (const auto& e : backend.log()) {
    if (e.kind != LogEntry::Kind::Wait && e.kind != LogEntry::Kind::Pause) continue;
    std::ostringstream s;
    // The stream writes 0.5 as "0.5" and 1 as "1", where std::to_string would add trailing zeros.
    s << (e.kind == LogEntry::Kind::Wait ? 'W' : 'P') << e.seconds;
    out.push_back(s.str());
  }
  return out;
}

}  // namespace telva::testing
