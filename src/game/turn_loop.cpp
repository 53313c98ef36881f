#include "game/turn_loop.hpp"

#include <cctype>
#include <optional>
#include <string>

#include "game/scoring.hpp"
#include "play/human_player.hpp"
#include "rules/hand_loop.hpp"
#include "screen/grid_presenter.hpp"
#include "screen/layout.hpp"
#include "text/narration.hpp"
#include "text/text_player.hpp"

namespace telva {

namespace {

// Reads the answer to "Play again?".
GameEnd askPlayAgain(Console& con) {
  for (;;) {
    const Input in = con.waitKey();
    std::optional<Key> k = keyOf(in);
    if (const std::optional<Click> at = clickOf(in))
      k = at->row == kRefusalRow ? playAgainClickAt(at->column) : std::nullopt;
    if (!k || k->extended) continue;  // an extended key is no answer
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(k->ch)));
    if (c == 'n' || c == key::kEsc) return GameEnd::Leave;
    if (c == 'y' || c == key::kEnter) return GameEnd::PlayAgain;
  }
}

// The text game's sentences, sent to a back end that reads them out; the board keeps the pauses.
class SpokenLines final : public TextOut {
 public:
  explicit SpokenLines(Console& con) : con_(con) {}
  void say(const Message& message) override { con_.say(message.text); }
  void pause(double) override {}
  void tone() override {}

 private:
  Console& con_;
};

// The board, then its sentences: never read out ahead of what the board shows.
class SpokenBoard final : public Presenter {
 public:
  SpokenBoard(Presenter& board, TextOut& lines) : board_(board), text_(lines, false) {}
  void show(const HandState& hand, const Events& events) override {
    board_.show(hand, events);
    text_.show(hand, events);
  }

 private:
  Presenter& board_;
  TextPresenter text_;
};

// The player at the keys, with the table and the question read out at the start of each turn.
class SpokenHuman final : public Player {
 public:
  SpokenHuman(Player& human, TextOut& lines, const HandState& hand)
      : human_(human), lines_(lines), hand_(hand) {}
  std::string_view name() const override { return human_.name(); }
  Decision choose(const TableView& view) override {
    if (view.colourToName()) {
      lines_.say(Message{"ask", "What color? B, G, R or Y."});
    } else if (view.drawn() == TurnDraw::None) {
      sayAll(lines_, turnMessages(view, CheatShown::Off, hand_.table.computer));
      lines_.say(Message{"ask", "Your turn: the arrows choose a card, Enter plays it, End draws."});
    } else {
      lines_.say(Message{"ask", "Play a card with Enter, or End to pass."});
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
  SpokenLines lines(ctx.con);
  SpokenBoard board(grid, lines);
  SpokenHuman player(human, lines, ctx.state.hand);
  return playHand(ctx.state.hand, HandSeats{player, computer, &board}, moves);
}

GameEnd playGame(Context& ctx, Tally& tally, Player& computer) {
  constexpr int kNoLimit = 1 << 30;
  if (playOn(ctx, computer, kNoLimit).quit) return GameEnd::Leave;
  endOfHand(ctx, tally);
  return askPlayAgain(ctx.con);
}

}  // namespace telva
