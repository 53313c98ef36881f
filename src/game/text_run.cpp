#include "game/text_run.hpp"

#include <cmath>

#include "game/computers.hpp"
#include "game/run.hpp"
#include "game/scoring.hpp"
#include "rules/classic.hpp"
#include "screen/board.hpp"
#include "screen/title_help.hpp"
#include "text/narration.hpp"

namespace telva {

namespace {

void sayStart(TextOut& out, const Options& options, std::uint64_t seed) {
  const std::string_view computer = computerName(options.computer);
  Message m{"start", "TELVA, version " TELVA_VERSION ": you against the " + std::string(computer) +
                         " computer. Seed " + std::to_string(seed) + "."};
  m.fields.text("version", TELVA_VERSION)
      .text("computer", computer)
      .text("seed", std::to_string(seed));  // as text: a seed may pass 2^53
  out.say(m);
  out.pause(options.fastStart ? kFastTitleSeconds : kTitleSeconds);
}

void sayGameStart(TextOut& out, const Options& options, int number) {
  Message m{"game", "Game " + std::to_string(number) + "."};
  m.fields.number("number", number);
  out.say(m);
  if (options.fastStart) return;
  out.say(Message{"legend", "Sound is off and cheat is off. Type ? for help, q to quit."});
  out.pause(number == 1 ? kFirstLegendSeconds : kLaterLegendSeconds);
}

// Yes or no; no at the end of input.
bool askPlayAgain(TextOut& out, LineSource& in, const TextSettings& settings) {
  if (settings.sound) out.tone();
  out.say(askMessage(Question::PlayAgain, nullptr));
  while (const std::optional<std::string> line = in.readLine()) {
    const Answer a = readAnswer(*line, Question::PlayAgain);
    if (a.kind == Answer::Kind::Yes) return true;
    if (a.kind == Answer::Kind::No) return false;
    if (a.kind == Answer::Kind::Help) {
      sayAll(out, helpMessages());
    } else {
      refuse(out, acceptedAt(Question::PlayAgain, 0));
    }
  }
  return false;
}

void sayEnd(TextOut& out, const Tally& tally) {
  std::string summary = runSummary(tally);
  if (summary.empty()) summary = "TELVA: no game was played to its end.";
  Message m{"end", summary};
  m.fields.number("games", tally.playerWins + tally.computerWins)
      .number("you_won", tally.playerWins)
      .number("computer_won", tally.computerWins)
      .number("your_total", tally.playerTotal)
      .number("computer_total", tally.computerTotal);
  out.say(m);
}

// One game: dealt, played to its end and scored, and told to the record. False when the player
// left during it.
bool playTextGame(TextOut& out, LineSource& in, const Options& options, Tally& tally, Table& table,
                  Dealer& dealer, Player& computer, RecordKeeper* record) {
  dealer.deal(table);
  tally.gameNumber += 1;
  TextSettings settings;  // the cheat display and the beeps start off in every game
  sayGameStart(out, options, tally.gameNumber);
  HandState hand(table, Side::Player);
  TextPlayer player(out, in, hand, settings);
  TextPresenter presenter(out, true);
  HandResult result;
  try {
    result = playHand(hand, HandSeats{player, computer, &presenter});
  } catch (...) {
    if (record != nullptr) record->gameCut(options.computer);
    throw;
  }
  table = hand.table;
  if (result.quit) {
    if (record != nullptr) record->gameCut(options.computer);
    return false;
  }
  out.tone();
  const HandScore score = scoreInto(tally, table);
  if (record != nullptr) record->gameEnded(options.computer, score);
  sayAll(out, resultMessages(gameResult(tally, score), table.computer));
  return askPlayAgain(out, in, settings);
}

}  // namespace

void runTextGame(TextOut& out, LineSource& in, const Options& options, Tally& tally,
                 double secondsSinceMidnight, RecordKeeper* record,
                 std::function<double()> steadySeconds) {
  const std::uint64_t seed =
      options.seed ? *options.seed
                   : static_cast<std::uint64_t>(std::llround(secondsSinceMidnight * 1e6));
  // A run dealt from --seed replays move for move: no deadline cuts its thinking.
  RunComputer computer(options.computer,
                       options.seed ? std::function<double()>{} : std::move(steadySeconds));
  computer.seed(seed);
  Dealer dealer(seed);  // shuffles the title's cards first, as the board's run does
  sayStart(out, options, seed);
  Table table;
  while (playTextGame(out, in, options, tally, table, dealer, computer.player(), record)) {
  }
  sayEnd(out, tally);
}

}  // namespace telva
