#pragma once
// The hand in sentences: what each event says and how long the game pauses around it, the state
// of the table at the player's turn, the questions, and the end of a game. The text game and the
// page's live region both speak through it.

#include <string>
#include <vector>

#include "rules/hand_loop.hpp"
#include "text/commands.hpp"
#include "text/text_out.hpp"

namespace telva {

// How much of the computer's hand the cheat display shows.
enum class CheatShown { Off, Colours, Cards };

// Says every event of the hand. With pauses, it keeps the game's pauses around the computer's
// moves and the hand's own events, each where the board keeps it; the player's own moves are said
// at once. The page, whose board pauses already, has it say without pausing.
class TextPresenter final : public Presenter {
 public:
  TextPresenter(TextOut& out, bool pauses) : out_(out), pauses_(pauses) {}
  void show(const HandState& hand, const Events& events) override;

 private:
  void show(const HandState& hand, const Event& event);
  void pause(double seconds);
  TextOut& out_;
  bool pauses_;
  bool penaltySaid_ = false;
};

// At the start of a turn: the card in play and the computer's count, the computer's cards when
// the cheat display is on (from a view that shows them), and the player's hand, numbered.
std::vector<Message> turnMessages(const TableView& view, CheatShown cheat);
// The computer's cards as the cheat display shows them (never with it off).
Message cheatMessage(const HandCards& computer, CheatShown cheat);
// The question, with the answers it takes now; at a turn it names the cards that follow.
Message askMessage(Question question, const TableView* view);
// The question as the page reads it out: in the board's keys, and in taps for its touch layout
// (`tapText`); the page says the one that fits the layout it shows.
Message pageQuestion(Question question, const TableView* view);
// The numbers of the cards the rules allow now, in hand order.
std::vector<int> playableSlots(const TableView& view);
// "2", "2 or 5", "2, 5 or 7".
std::string inWords(const std::vector<std::string>& items);
// The game's help as lines.
std::vector<Message> helpMessages();

// A game's end: who won and the points, the computer's cards when the player won, and the run's
// totals.
struct GameResult {
  Side winner = Side::Player;
  int points = 0;
  int playerWins = 0, computerWins = 0, playerTotal = 0, computerTotal = 0;
};
std::vector<Message> resultMessages(const GameResult& result, const HandCards& computer);

// "Red 7 in play ..." pieces for other callers: the card in play with its named colour.
std::string cardInPlayWords(const TableView& view);

}  // namespace telva
