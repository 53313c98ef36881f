#pragma once
// The hand on the 25 x 80 grid: every event of the hand drawn with the messages, pauses,
// animation and tones the game has always shown it with. The terminal and the web page show the
// game through it.

#include "rules/hand_loop.hpp"
#include "screen/context.hpp"

namespace telva {

class GridPresenter final : public Presenter {
 public:
  explicit GridPresenter(Context& ctx) : ctx_(ctx) {}
  void show(const HandState& hand, const Events& events) override;

 private:
  void show(const Event& event, const TableView& table);
  Context& ctx_;
};

// The notice of a new deck on the header row, and a draw's message and pause; the text cursor
// stays where it was.
void showNewDeck(Console& con);
void showDrawMessage(Console& con, Side side);

// The label of the named colour on row 24 again when a wild card is in play (a full redraw
// loses it).
void restoreWildLabel(Console& con, CardCells& cells, const TableView& table);

}  // namespace telva
