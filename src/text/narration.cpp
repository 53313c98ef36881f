/*
 * Turns what happens in a hand into Messages, each a sentence with the same facts as fields.
 * TextPresenter::show takes the events in order, picks a branch by type and spaces the computer's
 * moves with pauses on its TextOut; the free functions only build messages and leave the saying to
 * their callers. Counts and drawn cards are read from the HandState passed in, so that state must
 * already include the event being told. The one thing remembered between events is penaltySaid_,
 * which keeps a penalty's sentence to one saying. pageQuestion starts from askMessage, so both
 * carry the same fields.
 */
#include "text/narration.hpp"

#include <algorithm>

#include "text/words.hpp"

namespace telva {

namespace {

// The board's pauses, where it has them: the computer's play shows after the animation's
// half-second wait and eight frames, its colour after "Let's make this one . . .".
constexpr double kComputerBeforePlay = 0.5 + 8 * 0.3;
constexpr double kComputerAfterPlay = 1.0;
// Added to the play's own pauses: a wild card played and then its colour named take 2.9 + 1.0 +
// 1.5 + 1.0 = 6.4 seconds before any pace is applied.
constexpr double kComputerBeforeColour = 1.5;
constexpr double kComputerAfterColour = 1.0;
// An ordinary draw by the computer waits 0.75 at DrawStarted, then 0.5 before and 0.5 after the
// sentence: 1.75 seconds in all.
constexpr double kComputerBeforeDraw = 0.75;
constexpr double kDrawSeconds = 0.5;
constexpr double kComputerAfterDraw = 0.5;
constexpr double kComputerAroundPass = 1.0;
constexpr double kRenewalSeconds = 2.0;
constexpr double kPenaltyCardSeconds = 1.0;
constexpr double kPenaltyTakenSeconds = 1.0;

std::string_view sideWord(Side side) {
  return side == Side::Player ? "you" : "computer";
}
std::string_view subject(Side side) {
  return side == Side::Player ? "You" : "Computer";
}

// The count is the one in `hand` now, with the card already gone from it. Events shown in one
// batch share one state, so a count is as of that state, not of the moment of each event.
Message played(const HandState& hand, const CardPlayed& e) {
  const int left = hand.table.hand(e.side).count;
  std::string text(subject(e.side));
  text += e.side == Side::Player ? " play " : " plays ";
  text += cardWords(e.card);
  // Only a last card is worth a warning; at 0 nothing is added, as the result messages tell the
  // end of the game.
  if (left == 1) text += e.side == Side::Player ? " and have 1 card left" : " and has 1 card left";
  text += '.';
  Message m{"play", text};
  m.fields.text("side", sideWord(e.side)).text("card", cardWords(e.card));
  // The slot is given for the player alone: for the computer it would tell where in its hidden
  // hand the card was.
  if (e.side == Side::Player) m.fields.number("slot", e.slot);
  m.fields.number("cards_left", left);
  return m;
}

Message named(const ColourNamed& e) {
  std::string text(subject(e.side));
  text += e.side == Side::Player ? " name " : " names ";
  text += colourWord(e.colour);
  text += '.';
  Message m{"color", text};
  m.fields.text("side", sideWord(e.side)).text("color", colourWord(e.colour));
  return m;
}

// Three cases: a full hand took nothing, the player's card is named with its number, and the
// computer's is announced without saying which, in the fields as well as in the sentence.
Message drawn(const HandState& hand, const CardDrawn& e) {
  const HandCards& cards = hand.table.hand(e.side);
  std::string text;
  Message m{"draw", ""};
  m.fields.text("side", sideWord(e.side)).boolean("penalty", e.penalty).boolean("took", e.took);
  if (!e.took) {
    text = e.side == Side::Player ? "Your hand is full: you take no card."
                                  : "Computer's hand is full: it takes no card.";
  } else if (e.side == Side::Player) {
    // Slots count from 1 and the new card is read from the last one: a hand that grew from 7 to 8
    // has it in cards[8]. This holds only while a drawn card goes to the end and is in the hand
    // before the event is shown.
    const std::string card = cardWords(cards.cards[cards.count]);
    text = "You draw " + card + ", number " + std::to_string(cards.count) + ".";
    m.fields.text("card", card).number("slot", cards.count);
  } else {
    text = "Computer draws a card.";
  }
  m.text = text;
  m.fields.number("cards", cards.count);
  return m;
}

// `side` is the one who draws, not the one who played the card. The sentence knows two sizes, 2
// and otherwise four, while the field carries the number itself.
Message penalty(const PenaltyCard& e) {
  std::string text = e.drawer == Side::Player ? "You must draw " : "Computer must draw ";
  text += e.cards == 2 ? "two cards." : "four cards.";
  Message m{"penalty", text};
  m.fields.text("side", sideWord(e.drawer)).number("cards", e.cards);
  return m;
}

Message passed(const Passed& e) {
  Message m{"pass", e.side == Side::Player ? "You pass." : "Computer passes."};
  m.fields.text("side", sideWord(e.side));
  return m;
}

}  // namespace

// The single gate for pauses: without pauses_ the same sentences and tones go out in the same
// order, with no waiting between them.
void TextPresenter::pause(double seconds) {
  if (pauses_) out_.pause(seconds);
}

void TextPresenter::show(const HandState& hand, const Events& events) {
  for (const Event& e : events) show(hand, e);
}

// Pauses before a sentence stand for the computer's thinking or the card's movement, those after
// it leave time to take it in. A type with no branch here is passed over in silence.
void TextPresenter::show(const HandState& hand, const Event& event) {
  if (const auto* e = std::get_if<CardPlayed>(&event)) {
    const bool computer = e->side == Side::Computer;
    if (computer) pause(kComputerBeforePlay);
    out_.say(played(hand, *e));
    if (computer) pause(kComputerAfterPlay);
  } else if (const auto* e = std::get_if<ColourNamed>(&event)) {
    const bool computer = e->side == Side::Computer;
    if (computer) pause(kComputerBeforeColour);
    out_.say(named(*e));
    if (computer) pause(kComputerAfterColour);
  } else if (const auto* e = std::get_if<DrawStarted>(&event)) {
    // Nothing is said yet: the sentence waits for CardDrawn, which knows whether a card was taken.
    if (e->side == Side::Computer) pause(kComputerBeforeDraw);
  } else if (std::holds_alternative<DeckRenewed>(event)) {
    out_.tone();
    out_.say(Message{"new_deck", "A new deck comes in."});
    pause(kRenewalSeconds);
  } else if (const auto* e = std::get_if<CardDrawn>(&event)) {
    // The player's own draw is said at once, but a penalty card waits half a second whoever draws
    // it. A full hand sounds the tone even for a computer's penalty card, which gets no sentence.
    const bool computer = e->side == Side::Computer;
    if (!e->took) out_.tone();
    if (computer || e->penalty) pause(kDrawSeconds);
    // A penalty's cards are said as the player draws them; the computer's are counted.
    if (!(computer && e->penalty)) out_.say(drawn(hand, *e));
    if (computer && !e->penalty) pause(kComputerAfterDraw);
  } else if (const auto* e = std::get_if<PenaltyCard>(&event)) {
    // However many of these events one penalty brings, the sentence comes with the first and each
    // still waits its second. The flag is a member because the events may be spread over several
    // calls of show.
    if (!penaltySaid_) out_.say(penalty(*e));
    penaltySaid_ = true;
    pause(kPenaltyCardSeconds);
  } else if (std::holds_alternative<PenaltyTaken>(event)) {
    // Rearms the sentence; without this the next penalty would pass unannounced.
    penaltySaid_ = false;
    pause(kPenaltyTakenSeconds);
  } else if (const auto* e = std::get_if<Passed>(&event)) {
    const bool computer = e->side == Side::Computer;
    if (computer) pause(kComputerAroundPass);
    out_.say(passed(*e));
    if (computer) pause(kComputerAroundPass);
  }
  // HandOver: the run says who won, with the scores.
}

std::string cardInPlayWords(const TableView& view) {
  std::string words = cardWords(view.cardInPlay());
  // A wild card has no colour of its own, so the named one is added after it; until one is named,
  // the card's words stand alone.
  if (isWildCode(view.cardInPlay()) && view.namedColour()) {
    words += ", ";
    words += colourWord(*view.namedColour());
    words += " named";
  }
  return words;
}

// The sentence and the field use the same `full`, so a program reading the JSON learns no more
// than the display shows. Any value but Cards lists colours, so callers test for Off first.
Message cheatMessage(const HandCards& computer, CheatShown cheat) {
  const bool full = cheat == CheatShown::Cards;
  Message shown{"cheat", "Computer's cards: " + listedHand(computer, full) + "."};
  shown.fields.texts("computer_hand", cardList(computer, full));
  return shown;
}

// The order is table, computer's cards, hand. The middle message needs both the cheat display on
// and a view that shows the cards: opponentShown() may be null and is tested before use.
std::vector<Message> turnMessages(const TableView& view, CheatShown cheat) {
  std::vector<Message> lines;
  const int count = view.opponentCount();
  Message table{"table", "Card in play: " + cardInPlayWords(view) + ". Computer holds " +
                             cardCount(count) + "."};
  table.fields.text("card_in_play", cardWords(view.cardInPlay()));
  // Optional field: it is absent while no colour is current, so a reader must not count on it.
  if (const auto colour = view.currentColour()) table.fields.text("color", colourWord(*colour));
  table.fields.number("computer_cards", count);
  lines.push_back(table);
  if (cheat != CheatShown::Off && view.opponentShown() != nullptr)
    lines.push_back(cheatMessage(*view.opponentShown(), cheat));
  Message hand{"hand", "Your hand: " + numberedHand(view.hand()) + "."};
  hand.fields.texts("hand", cardList(view.hand()));
  lines.push_back(hand);
  return lines;
}

// Asks the view's verdict on each slot from 1. The second bound keeps the slot within the hand's
// capacity whatever the count says; an empty hand gives an empty list.
std::vector<int> playableSlots(const TableView& view) {
  std::vector<int> slots;
  for (int slot = 1; slot <= view.hand().count && slot <= kHandCapacity; ++slot)
    if (view.verdict(slot) == Verdict::Accepted) slots.push_back(slot);
  return slots;
}

// The last item is joined with "or", the earlier ones with commas: for 2, 5 and 7, i = 1 adds a
// comma and i = 2 sees i + 1 == 3 and adds "or". No items give an empty string, which askMessage
// takes as no card follows.
std::string inWords(const std::vector<std::string>& items) {
  std::string words;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) words += i + 1 == items.size() ? " or " : ", ";
    words += items[i];
  }
  return words;
}

// `view` may be null for the colour and play-again questions, which ignore it. At a turn a null
// view would read as a hand with no card to play.
Message askMessage(Question question, const TableView* view) {
  std::vector<std::string> legal;
  if (view != nullptr && (question == Question::Turn || question == Question::AfterDraw)) {
    for (const int slot : playableSlots(*view)) legal.push_back(std::to_string(slot));
  }
  // The cards that follow are said, so that nobody finds them by being refused.
  const std::string cards = inWords(legal);
  std::string_view name;
  std::string text;
  switch (question) {
    case Question::Turn:
      name = "turn";
      text = cards.empty() ? "Your turn: no card follows; d to draw."
                           : "Your turn: you can play " + cards + ", or d to draw.";
      // Added once `cards` is built, so it reaches the field but not the list in the sentence:
      // slots 2 and 5 give "2 or 5" there and 2, 5, draw in `legal`.
      legal.push_back("draw");
      break;
    case Question::AfterDraw:
      name = "after_draw";
      text = cards.empty() ? "No card follows; p to pass."
                           : "You can play " + cards + ", or p to pass.";
      legal.push_back("pass");
      break;
    case Question::Colour:
      name = "color";
      text = "What color? b, g, r or y.";
      legal = {"blue", "green", "red", "yellow"};
      break;
    case Question::PlayAgain:
      name = "play_again";
      text = "Play again? y or n.";
      legal = {"y", "n"};
      break;
  }
  Message m{"ask", text};
  m.fields.text("question", name).texts("legal", legal);
  return m;
}

// Keeps the type and fields of askMessage and replaces only the words. Each question sets tapText
// too, which makes sayAndTell send the message to the view without reading it out itself.
Message pageQuestion(Question question, const TableView* view) {
  Message m = askMessage(question, view);
  // The cards that follow: numbered as the hand is read out, for the keys; by name alone for
  // taps on the cards' buttons, each name once.
  std::vector<std::string> numbered, named;
  if (view != nullptr && (question == Question::Turn || question == Question::AfterDraw)) {
    for (const int slot : playableSlots(*view)) {
      const std::string card = cardWords(view->hand().cards[slot]);
      numbered.push_back(std::to_string(slot) + " " + card);
      // Two equal cards in slots 2 and 5 stay two choices for the keys, where the number tells
      // them apart, but become one name for taps.
      if (std::find(named.begin(), named.end(), card) == named.end()) named.push_back(card);
    }
  }
  switch (question) {
    case Question::Turn:
      m.text = numbered.empty() ? "Your turn: no card follows. End draws a card."
                                : "Your turn: you can play " + inWords(numbered) +
                                      ". The arrows choose a card, Enter plays it, End draws.";
      m.tapText = named.empty() ? "Your turn: no card follows. Tap Draw."
                                : "Your turn: you can play " + inWords(named) +
                                      ". Tap a card, or Draw.";
      break;
    case Question::AfterDraw:
      m.text = numbered.empty()
                   ? "No card follows: End passes."
                   : "You can play " + inWords(numbered) + ". Play a card with Enter, or End to pass.";
      m.tapText = named.empty() ? "No card follows: tap Pass."
                                : "You can play " + inWords(named) + ". Tap a card, or Pass.";
      break;
    case Question::Colour:
      m.text = "What color? B, G, R or Y.";
      m.tapText = "What color? Tap Blue, Green, Red or Yellow.";
      break;
    case Question::PlayAgain:
      m.text = "Play again? Y or n.";
      m.tapText = "Play again? Tap Yes or No.";
      break;
  }
  return m;
}

std::vector<Message> helpMessages() {
  // Three paragraphs, one message each. Adjacent literals join into one string, so the comma after
  // each paragraph is what separates them.
  constexpr std::string_view kLines[] = {
      "The game in brief: play a card that matches the card in play in color or in value, or "
      "draw a card: you may draw at any time, even with a card that matches; after the draw you "
      "may play a card that matches, or pass. Some cards do special things. The game ends when "
      "one player gets rid of all his cards.",
      "At your turn: a card's number, or play and the number, plays that card. d draws a card; "
      "after a draw, p passes. h says the card in play and your hand again. c turns the cheat "
      "display on, to supercheat and off. s turns the prompt beeps on and off. ? is this help. "
      "q quits.",
      "Word cards: after a Skip, Reverse, Draw Two or Wild Draw Four you play again at once. "
      "When you play a Draw Two or Wild Draw Four, your opponent must draw 2 or 4 cards. You can "
      "play a Wild at any time; a Wild Draw Four only if you hold no cards of the color in play. "
      "After a Wild or Wild Draw Four you name any color: b, g, r or y.",
  };
  std::vector<Message> lines;
  for (const std::string_view line : kLines) lines.push_back(Message{"help", std::string(line)});
  return lines;
}

// Totals are printed as passed and nothing is added here, so the caller must have counted this
// game in already if they are to include it.
std::vector<Message> resultMessages(const GameResult& r, const HandCards& computer) {
  std::vector<Message> lines;
  const bool won = r.winner == Side::Player;
  const std::string points = std::to_string(r.points) + (r.points == 1 ? " point." : " points.");
  Message result{"result", won ? "You win! Your score is " + points
                               : "Computer wins! Computer's score is " + points};
  result.fields.text("winner", sideWord(r.winner)).number("points", r.points);
  lines.push_back(result);
  if (won) {
    Message held{"computer_hand", "Computer held: " + listedHand(computer, true) + "."};
    held.fields.texts("cards", cardList(computer));
    lines.push_back(held);
  }
  // The helper brings the full stop with it, so the pieces around it start with a space: 1 gives
  // "1 game." and 0 gives "0 games."
  auto games = [](int n) { return std::to_string(n) + (n == 1 ? " game." : " games."); };
  Message totals{"totals", "You have won " + games(r.playerWins) + " The computer has won " +
                               games(r.computerWins) + " Your total score is " +
                               std::to_string(r.playerTotal) + ". Computer's total score is " +
                               std::to_string(r.computerTotal) + "."};
  totals.fields.number("you_won", r.playerWins)
      .number("computer_won", r.computerWins)
      .number("your_total", r.playerTotal)
      .number("computer_total", r.computerTotal);
  lines.push_back(totals);
  return lines;
}

}  // namespace telva
