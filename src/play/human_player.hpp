#pragma once
// The player at the keyboard and the mouse, as a player of the hand: its choose() runs the turn
// prompt (the card cursor, the help page, the cheat and sound toggles, refused cards with their
// message and tone, clicks) and the colour prompt, and returns the action the player took, or
// none when the player leaves with Esc.

#include <functional>
#include <optional>
#include <string>

#include "rules/player.hpp"
#include "screen/context.hpp"

namespace telva {

class HumanPlayer final : public Player {
 public:
  // `settings` are the run's, which the cheat and sound keys change; `settingsChanged` is told
  // each time they do.
  HumanPlayer(Context ctx, Settings& settings, std::function<void()> settingsChanged = {})
      : ctx_(ctx), settings_(settings), settingsChanged_(std::move(settingsChanged)) {}
  std::string_view name() const override { return "human"; }
  Decision choose(const TableView& view) override;
  bool mayCheat() const override { return true; }

 private:
  Context ctx_;
  Settings& settings_;
  std::function<void()> settingsChanged_;
};

// Judges the card in `slot` of the player's hand against the card in play and shows a refusal:
// its message for two and a half seconds with a beep, the text cursor back where it was.
Verdict playSelectedCard(Console& con, const TableView& view, int slot);

// What a click at the turn prompt stands for: a key (Enter on the card under the cursor, End on
// the card in play, the keys the prompt shows), or a card of the hand to move the cursor to.
struct TurnClick {
  std::optional<Key> key;  // none when the click picks a card
  int slot = 0;            // the card to move the card cursor to; 0 with a key
};
// None for a click on nothing the prompt binds; `handCount` cards in the player's hand.
std::optional<TurnClick> turnClickAt(const BoardDrawn& drawn, int handCount, Click at);

// The colour letter a click on column `column` of the colour prompt's row names; none off the
// letters.
std::optional<Key> colourClickAt(int column);

}  // namespace telva
