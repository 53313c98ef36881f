#include "game/turn_loop.hpp"

#include <cctype>
#include <optional>
#include <string>

#include "game/scoring.hpp"
#include "play/human_player.hpp"
#include "rules/hand_loop.hpp"
#include "screen/grid_presenter.hpp"
#include "screen/layout.hpp"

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

}  // namespace

HandResult playOn(Context& ctx, Player& computer, int moves) {
  HumanPlayer human(ctx);
  GridPresenter grid(ctx);
  return playHand(ctx.state.hand, HandSeats{human, computer, &grid}, moves);
}

GameEnd playGame(Context& ctx, Tally& tally, Player& computer) {
  constexpr int kNoLimit = 1 << 30;
  if (playOn(ctx, computer, kNoLimit).quit) return GameEnd::Leave;
  endOfHand(ctx, tally);
  return askPlayAgain(ctx.con);
}

}  // namespace telva
