#include "game/turn_loop.hpp"

#include <cctype>
#include <optional>
#include <string>

#include "game/scoring.hpp"
#include "play/human_player.hpp"
#include "rules/hand_loop.hpp"
#include "screen/grid_presenter.hpp"
#include "screen/layout.hpp"
#include "text/console_lines.hpp"
#include "text/narration.hpp"
#include "text/text_player.hpp"

namespace telva {

namespace {

// Reads the answer to "Play again?".
GameEnd askPlayAgain(Console& con) {
  for (;;) {
    const Input in = con.waitInput();
    std::optional<Key> k = keyOf(in);
    if (const std::optional<Click> at = clickOf(in))
      k = at->row == kRefusalRow ? playAgainClickAt(at->column) : std::nullopt;
    if (!k || k->extended) continue;  // an extended key is no answer
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(k->ch)));
    if (c == 'n' || c == key::kEsc) return GameEnd::Leave;
    if (c == 'y' || c == key::kEnter) return GameEnd::PlayAgain;
  }
}

// The board, then its sentences: never read out ahead of what the board shows. The phone layout
// is told the table as it stands after every move, which a listener has just heard.
class SpokenBoard final : public Presenter {
 public:
  SpokenBoard(Presenter& board, Console& con, TextOut& lines)
      : board_(board), con_(con), text_(lines, false) {}
  void show(const HandState& hand, const Events& events) override {
    board_.show(hand, events);
    text_.show(hand, events);
    const TableView seen(hand.table, Side::Player);
    for (const Message& m : turnMessages(seen, CheatShown::Off))
      tellOnly(con_, m);
  }

 private:
  Presenter& board_;
  Console& con_;
  TextPresenter text_;
};

// The player at the keys, with the table and the question read out at the start of each turn.
class SpokenHuman final : public Player {
 public:
  SpokenHuman(Player& human, TextOut& lines) : human_(human), lines_(lines) {}
  std::string_view name() const override { return human_.name(); }
  bool mayCheat() const override { return human_.mayCheat(); }
  Decision choose(const TableView& view) override {
    if (view.colourToName()) {
      lines_.say(pageQuestion(Question::Colour, &view));
    } else if (view.drawn() == TurnDraw::None) {
      sayAll(lines_, turnMessages(view, CheatShown::Off));
      lines_.say(pageQuestion(Question::Turn, &view));
    } else {
      lines_.say(pageQuestion(Question::AfterDraw, &view));
    }
    return human_.choose(view);
  }

 private:
  Player& human_;
  TextOut& lines_;
};

HandResult playHuman(GameState& state, Console& con, Player& human, Player& computer, int moves,
                     const Keep& keep) {
  Context board = boardOf(state, con);
  GridPresenter grid(board);
  if (!con.speaks()) {
    KeptPlayer kept(human, keep);
    return playHand(state.hand, HandSeats{kept, computer, &grid}, moves);
  }
  ConsoleLines lines(con);
  SpokenBoard spoken(grid, con, lines);
  SpokenHuman player(human, lines);
  KeptPlayer kept(player, keep);
  return playHand(state.hand, HandSeats{kept, computer, &spoken}, moves);
}

}  // namespace

HandResult playOn(GameState& state, Console& con, Player& computer, int moves, const Keep& keep) {
  // A setting toggled is kept at once, at the same question.
  HumanPlayer human(boardOf(state, con), state.settings, [&keep] {
    if (keep) keep(RunStage::InHand);
  });
  return playHuman(state, con, human, computer, moves, keep);
}

GameEnd playGame(GameState& state, Console& con, Player& computer, const Scored& scored,
                 const Keep& keep) {
  constexpr int kNoLimit = 1 << 30;
  const HandResult hand = playOn(state, con, computer, kNoLimit, keep);
  if (hand.quit) return GameEnd::Leave;
  scoreInto(state.tally, hand);
  if (scored) scored(hand);
  endOfHand(state, con, hand);
  if (keep) keep(RunStage::PlayAgain);
  return askPlayAgain(con);
}

GameEnd askAgainTakenUp(GameState& state, Console& con, const Keep& keep) {
  endOfHand(state, con, resultOf(state.hand));
  if (keep) keep(RunStage::PlayAgain);
  return askPlayAgain(con);
}

}  // namespace telva
