/*
 * Runs the player's side of a hand as a loop over typed lines. choose asks for a colour when the
 * view has one to name and otherwise plays a turn; both read on until a line gives an action, and
 * return no decision on quit or at the end of input. Help, refusals and settings are answered
 * inside the loop. The settings are held by reference, so a change outlasts the call.
 */
#include "text/text_player.hpp"

#include "text/words.hpp"

namespace telva {

void sayAll(TextOut& out, const std::vector<Message>& messages) {
  for (const Message& m : messages) out.say(m);
}

void refuse(TextOut& out, const std::string& text) {
  out.say(Message{"refused", text});
}

namespace {

using Kind = Answer::Kind;

// The board's refusals, in the same words.
std::string refusal(Verdict verdict, const TableView& view) {
  // The fallback keeps an absent current colour from being dereferenced.
  if (verdict == Verdict::MustPlayColour)
    return "You must play your " +
           std::string(colourWord(view.currentColour().value_or(Colour::Wild))) + " cards first.";
  return "Can't play that card: wrong color or value.";
}

}  // namespace

Decision TextPlayer::choose(const TableView& view) {
  return view.colourToName() ? colour() : turn(view);
}

Decision TextPlayer::colour() {
  out_.say(askMessage(Question::Colour, nullptr));
  while (const std::optional<std::string> line = in_.readLine()) {
    const Answer a = readAnswer(*line, Question::Colour);
    if (a.kind == Kind::Colour) return NameColour{a.colour};
    if (a.kind == Kind::Quit) return std::nullopt;
    if (a.kind == Kind::Help) {
      sayAll(out_, helpMessages());
    } else {
      refuse(out_, acceptedAt(Question::Colour, 0));
    }
  }
  return std::nullopt;  // the end of input ends the run
}

void TextPlayer::sayTable(const TableView& view) {
  sayAll(out_, turnMessages(view, settings_.cheat));
}

Decision TextPlayer::turn(const TableView& view) {
  const bool drawn = view.drawn() != TurnDraw::None;
  const Question question = drawn ? Question::AfterDraw : Question::Turn;
  // After a draw the turn goes on from the card drawn, which was just said.
  if (!drawn) sayTable(view);
  if (settings_.sound) out_.tone();
  out_.say(askMessage(question, &view));
  const int cards = view.hand().count;
  while (const std::optional<std::string> line = in_.readLine()) {
    const Answer a = readAnswer(*line, question);
    switch (a.kind) {
      case Kind::Play:
        // The number is checked against the hand first, so the view is not asked about a slot past
        // its end: with 5 cards, 6 is refused here.
        if (a.slot > cards) {
          refuse(out_, "You have " + cardCount(cards) + ". " + acceptedAt(question, cards));
        } else if (const Verdict v = view.verdict(a.slot); v == Verdict::Accepted) {
          // The colour is left open even for a wild card: it is asked for in a later choose, when
          // the view has a colour to name.
          return Play{a.slot, std::nullopt};
        } else {
          out_.tone();
          refuse(out_, refusal(v, view));
        }
        break;
      case Kind::Draw:
        if (!drawn) return Draw{};
        refuse(out_, "You have drawn already: play a card's number, or p to pass.");
        break;
      case Kind::Pass:
        if (drawn) return Pass{};
        refuse(out_, "You can pass only after a draw: d draws a card.");
        break;
      case Kind::Hand:
        // The table, the hand and the question again, with the cards that follow.
        sayTable(view);
        out_.say(askMessage(question, &view));
        break;
      case Kind::Help:
        sayAll(out_, helpMessages());
        break;
      case Kind::Cheat:
        toggleCheat(view);
        // The callback is optional, and calling an empty std::function would throw. It comes after
        // the change, so it finds the new settings.
        if (settingsChanged_) settingsChanged_();
        break;
      case Kind::Sound:
        toggleSound();
        if (settingsChanged_) settingsChanged_();
        break;
      case Kind::Quit:
        return std::nullopt;
      default:
        refuse(out_, acceptedAt(question, cards));
        break;
    }
  }
  return std::nullopt;
}

// Off, by colour, in full, off again: the board's order.
void TextPlayer::toggleCheat(const TableView& view) {
  Message m{"notice", ""};
  switch (settings_.cheat) {
    case CheatShown::Off:
      settings_.cheat = CheatShown::Colours;
      m.text = "Cheat mode on.";
      break;
    case CheatShown::Colours:
      settings_.cheat = CheatShown::Cards;
      m.text = "Supercheat mode on.";
      break;
    case CheatShown::Cards:
      settings_.cheat = CheatShown::Off;
      m.text = "Cheat mode off.";
      break;
  }
  // Indexed by the enum's value, so the order must stay that of CheatShown.
  constexpr std::string_view kShown[] = {"off", "colors", "cards"};
  m.fields.text("cheat", kShown[static_cast<int>(settings_.cheat)]);
  out_.say(m);
  // Uses the setting just made, so switching on shows the cards at once, without waiting for the
  // next turn.
  if (settings_.cheat != CheatShown::Off && view.opponentShown() != nullptr)
    out_.say(cheatMessage(*view.opponentShown(), settings_.cheat));
}

void TextPlayer::toggleSound() {
  settings_.sound = !settings_.sound;
  // Tested after the flip: turning the beeps on gives a sample, turning them off is silent.
  if (settings_.sound) out_.tone();
  Message m{"notice", settings_.sound ? "Sound prompt on." : "Sound prompt off."};
  m.fields.boolean("sound", settings_.sound);
  out_.say(m);
}

}  // namespace telva
