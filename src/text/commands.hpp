#pragma once
// The text game's commands: a line typed at one of its questions, read as what it asks for. The
// same words serve the plain game and the JSON one; case and blanks around words do not matter.

#include <string>
#include <string_view>

#include "rules/card.hpp"

namespace telva {

enum class Question {
  Turn,       // a card's number or draw
  AfterDraw,  // a card's number or pass
  Colour,     // the colour for a wild card
  PlayAgain,  // yes or no
};

struct Answer {
  enum class Kind { Play, Draw, Pass, Colour, Yes, No, Hand, Help, Cheat, Sound, Quit, Unknown };
  Kind kind = Kind::Unknown;
  int slot = 0;  // Play: the number typed
  Colour colour = Colour::Red;
};

// What the line says at that question; Unknown for anything it does not take there.
Answer readAnswer(std::string_view line, Question question);

// The line that says what the question takes, for a line it did not.
std::string acceptedAt(Question question, int cards);

}  // namespace telva
