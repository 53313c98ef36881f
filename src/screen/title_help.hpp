#pragma once

#include <string>
#include <vector>

#include "screen/context.hpp"

namespace telva {

// How long the title stands: shorter for a fast start. The text game keeps the same pause.
inline constexpr double kTitleSeconds = 5;
inline constexpr double kFastTitleSeconds = 3;

// The title's cards: the first of a shuffled deck.
inline constexpr int kTitleCards = 28;
// The title over the cards `shown`, standing as long as the settings ask.
void titleScreen(Context& ctx, const HandCards& shown);
void helpScreen(Console& con, CardCells& cells);
// The help page's paragraphs as sentences, without the braces around the keys' names.
std::vector<std::string> helpParagraphs();
// Its paragraphs on the rules (the game in brief, the word cards), without those on the keys: for
// a layout that is played without them.
std::vector<std::string> rulesParagraphs();

}  // namespace telva
