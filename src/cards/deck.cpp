/*
 * Checks the count before any card moves, then shuffles with the game state's own random source.
 */
#include "cards/deck.hpp"

#include "console/faults.hpp"
#include "rules/deck.hpp"

namespace telva {

void shuffleDeck(Context& ctx, Deck& codes, int n) {
  if (n > kDeckSize) throw Fault(fault::kSubscript, "shuffleDeck past the end of the deck");
  telva::shuffleDeck(codes, n, ctx.state.random);
}

}  // namespace telva
