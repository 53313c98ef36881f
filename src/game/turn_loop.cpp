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
    for (const Message& m : turnMessages(seen, CheatShown::Off, hand.table.computer))
      tellOnly(con_, m);
  }

 private:
  Presenter& board_;
  Console& con_;
  TextPresenter text_;
};

// The question with the answers the rules allow, in the board's words for its keys.
Message boardQuestion(Question question, const TableView& view, std::string_view words) {
  Message m = askMessage(question, &view);
  m.text = words;
  return m;
}

// The player at the keys, with the table and the question read out at the start of each turn.
class SpokenHuman final : public Player {
 public:
  SpokenHuman(Player& human, TextOut& lines, const HandState& hand)
      : human_(human), lines_(lines), hand_(hand) {}
  std::string_view name() const override { return human_.name(); }
  Decision choose(const TableView& view) override {
    if (view.colourToName()) {
      lines_.say(boardQuestion(Question::Colour, view, "What color? B, G, R or Y."));
    } else if (view.drawn() == TurnDraw::None) {
      sayAll(lines_, turnMessages(view, CheatShown::Off, hand_.table.computer));
      lines_.say(boardQuestion(Question::Turn, view,
                               "Your turn: the arrows choose a card, Enter plays it, End draws."));
    } else {
      lines_.say(
          boardQuestion(Question::AfterDraw, view, "Play a card with Enter, or End to pass."));
    }
    return human_.choose(view);
  }

 private:
  Player& human_;
  TextOut& lines_;
  const HandState& hand_;
};

}  // namespace

HandResult playOn(Context& ctx, Player& computer, int moves) {
  HumanPlayer human(ctx);
  GridPresenter grid(ctx);
  if (!ctx.con.speaks()) return playHand(ctx.state.hand, HandSeats{human, computer, &grid}, moves);
  ConsoleLines lines(ctx.con);
  SpokenBoard board(grid, ctx.con, lines);
  SpokenHuman player(human, lines, ctx.state.hand);
  return playHand(ctx.state.hand, HandSeats{player, computer, &board}, moves);
}

GameEnd playGame(Context& ctx, Tally& tally, Player& computer, const Scored& scored) {
  constexpr int kNoLimit = 1 << 30;
  const HandResult hand = playOn(ctx, computer, kNoLimit);
  if (hand.quit) return GameEnd::Leave;
  scoreInto(tally, hand);
  if (scored) scored(hand);
  endOfHand(ctx, tally, hand);
  return askPlayAgain(ctx.con);
}

}  // namespace telva
