/*
 * Reads a typed line as an Answer to the question being asked, and words the reminder for a line
 * the question does not take. readAnswer turns away an overlong line, trims and lowers the rest,
 * then matches whole words for that question; when nothing fits, the Answer keeps its starting
 * kind, Unknown. No state is kept between lines, and whether a card or a draw is allowed at the
 * moment is not checked here.
 */
#include "text/commands.hpp"

#include <cctype>
#include <charconv>

namespace telva {

namespace {

constexpr std::size_t kLongestWord = 16;  // no command is longer: a longer line is no command

std::string lowerTrimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = line.find_last_not_of(" \t\r");
  std::string out;
  // std::tolower is undefined for a negative value, which a plain char from non-ASCII input can
  // be; hence the cast to unsigned char.
  for (const char c : line.substr(first, last - first + 1))
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A card's number: digits only, 1 to 999 (a hand holds at most 28; the player is told).
bool cardNumber(std::string_view word, int& slot) {
  // Three digits at most, so the number cannot overflow an int. "007" gives 7; "0", "-1" and "7a"
  // are refused, and slot is then left as it was.
  if (word.empty() || word.size() > 3) return false;
  int n = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), n);
  if (error != std::errc{} || end != word.data() + word.size() || n < 1) return false;
  slot = n;
  return true;
}

bool colourNamed(std::string_view word, Colour& colour) {
  constexpr struct {
    std::string_view letter, name;
    Colour colour;
  } kColours[] = {{"r", "red", Colour::Red},
                  {"g", "green", Colour::Green},
                  {"b", "blue", Colour::Blue},
                  {"y", "yellow", Colour::Yellow}};
  for (const auto& c : kColours)
    if (word == c.letter || word == c.name) {
      colour = c.colour;
      return true;
    }
  return false;
}

using Kind = Answer::Kind;

// The words every question takes.
bool anywhere(std::string_view w, Answer& a) {
  if (w == "q" || w == "quit") {
    a.kind = Kind::Quit;
  } else if (w == "?" || w == "help") {
    a.kind = Kind::Help;
  } else {
    return false;
  }
  return true;
}

Answer atTurn(std::string_view w) {
  Answer a;
  if (anywhere(w, a)) return a;
  // The line is already trimmed, so something other than a blank follows "play " and the search
  // cannot fail; "play   7" becomes "7".
  if (w.starts_with("play ")) w = w.substr(w.find_first_not_of(' ', 5));
  if (cardNumber(w, a.slot)) {
    a.kind = Kind::Play;
  } else if (w == "d" || w == "draw") {
    a.kind = Kind::Draw;
  } else if (w == "p" || w == "pass") {
    a.kind = Kind::Pass;
  } else if (w == "h" || w == "hand") {
    a.kind = Kind::Hand;
  } else if (w == "c" || w == "cheat") {
    a.kind = Kind::Cheat;
  } else if (w == "s" || w == "sound") {
    a.kind = Kind::Sound;
  }
  return a;
}

}  // namespace

Answer readAnswer(std::string_view line, Question question) {
  // Measured before trimming, so blanks count too: more than 64 characters is Unknown.
  if (line.size() > 4 * kLongestWord) return {};
  const std::string w = lowerTrimmed(line);
  Answer a;
  switch (question) {
    case Question::Turn:
    case Question::AfterDraw:
      return atTurn(w);  // draw and pass at both: the player is told which one stands
    case Question::Colour:
      if (anywhere(w, a)) return a;
      if (colourNamed(w, a.colour)) a.kind = Kind::Colour;
      return a;
    case Question::PlayAgain:
      // Quitting here is simply a No, so these words are matched before anywhere could make them
      // Kind::Quit.
      if (w == "q" || w == "quit" || w == "n" || w == "no") {
        a.kind = Kind::No;
      } else if (w.empty() || w == "y" || w == "yes") {
        a.kind = Kind::Yes;  // as Enter answers yes on the board
      } else if (w == "?" || w == "help") {
        a.kind = Kind::Help;
      }
      return a;
  }
  return a;
}

std::string acceptedAt(Question question, int cards) {
  // A single card gives plain "1" instead of a range from 1 to 1.
  const std::string numbers =
      cards == 1 ? std::string("1") : "a card's number from 1 to " + std::to_string(cards);
  switch (question) {
    case Question::Turn:
      return "Type " + numbers +
             " to play it, d to draw, h to hear your hand, ? for help, or q to quit.";
    case Question::AfterDraw:
      return "Type " + numbers +
             " to play it, p to pass, h to hear your hand, ? for help, or q to quit.";
    case Question::Colour:
      return "Type r for red, g for green, b for blue or y for yellow.";
    case Question::PlayAgain:
      return "Type y to play again or n to stop.";
  }
  return {};
}

}  // namespace telva
