#include "game/text_run.hpp"

#include <cmath>

#include "game/computers.hpp"
#include "game/run_saving.hpp"
#include "game/run.hpp"
#include "game/scoring.hpp"
#include "rules/classic.hpp"
#include "rules/deck.hpp"
#include "screen/board.hpp"
#include "screen/title_help.hpp"
#include "text/narration.hpp"

namespace telva {

namespace {

// The first line: the game, the computer and the seed it deals from (a run taken up keeps no
// seed: its deck and its random source are kept instead).
Message startMessage(ComputerPlay against, std::optional<std::uint64_t> seed) {
  const std::string_view computer = computerName(against);
  Message m{"start", "TELVA, version " TELVA_VERSION ": you against the " + std::string(computer) +
                         " computer." + (seed ? " Seed " + std::to_string(*seed) + "." : "")};
  m.fields.number("protocol", kProtocolVersion)
      .text("version", TELVA_VERSION)
      .text("computer", computer);
  if (seed) m.fields.text("seed", std::to_string(*seed));  // as text: a seed may pass 2^53
  return m;
}

void sayStart(TextOut& out, const Options& options, std::uint64_t seed) {
  out.say(startMessage(options.computer, seed));
  out.pauseForLine(options.fastStart ? kFastTitleSeconds : kTitleSeconds);
}

void sayGameStart(TextOut& out, const Options& options, int number) {
  Message m{"game", "Game " + std::to_string(number) + "."};
  m.fields.number("number", number);
  out.say(m);
  if (options.fastStart) return;
  out.say(Message{"legend", "Sound is off and cheat is off. Type ? for help, q to quit."});
  out.pauseForLine(number == 1 ? kFirstLegendSeconds : kLaterLegendSeconds);
}

enum class Again { Yes, No, InputEnded };

// Yes or no, or the end of input.
Again askPlayAgain(TextOut& out, LineSource& in, const TextSettings& settings) {
  if (settings.sound) out.tone();
  out.say(askMessage(Question::PlayAgain, nullptr));
  while (const std::optional<std::string> line = in.readLine()) {
    const Answer a = readAnswer(*line, Question::PlayAgain);
    if (a.kind == Answer::Kind::Yes) return Again::Yes;
    if (a.kind == Answer::Kind::No) return Again::No;
    if (a.kind == Answer::Kind::Help) {
      sayAll(out, helpMessages());
    } else {
      refuse(out, acceptedAt(Question::PlayAgain, 0));
    }
  }
  return Again::InputEnded;
}

// The run's line, and after a game played to its end the lifetime against this computer, as the
// terminal prints them.
void sayEnd(TextOut& out, const Tally& tally, RecordKeeper* record, ComputerPlay computer) {
  std::string summary = runSummary(tally);
  const bool played = !summary.empty();
  if (!played) summary = "TELVA: no game was played to its end.";
  Message m{"end", summary};
  m.fields.number("games", tally.playerWins + tally.computerWins)
      .number("you_won", tally.playerWins)
      .number("computer_won", tally.computerWins)
      .number("your_total", tally.playerTotal)
      .number("computer_total", tally.computerTotal);
  const std::optional<Record> lifetime =
      played && record != nullptr ? record->standing() : std::nullopt;
  if (lifetime && lifetime->against(computer).played > 0) {
    const SideRecord& s = lifetime->against(computer);
    m.text += ' ';
    m.text += lifetimeLine(*lifetime, computer);
    m.fields.number("lifetime_played", s.played).number("lifetime_won", s.won);
  }
  out.say(m);
}

// The text game's settings as the run keeps them, and back.
void keepSettings(const TextSettings& text, Settings& kept) {
  kept.sound = text.sound;
  constexpr Cheat kCheats[] = {Cheat::Off, Cheat::ByColour, Cheat::Full};
  kept.cheat = kCheats[static_cast<int>(text.cheat)];
}
TextSettings textSettingsOf(const Settings& kept) {
  constexpr CheatShown kShown[] = {CheatShown::Off, CheatShown::Colours, CheatShown::Cards};
  return TextSettings{kept.sound, kShown[static_cast<int>(kept.cheat)]};
}

// Where a game of the text run begins, and how it ends: the player asks for another or leaves,
// or the run stops with neither (the end of input, a signal).
enum class TextStart { Deal, InHand, PlayAgain };
enum class TextEnd { PlayAgain, Leave, Stopped };

struct TextRun {
  TextOut& out;
  LineSource& in;
  const Options& options;
  RunState& run;
  RunComputer& computer;
  ComputerPlay against;
  RecordKeeper* record;
  const Keep& keep;
};

TextEnd askAgain(TextRun& r, const TextSettings& settings) {
  if (r.keep) {
    keepSettings(settings, r.run.settings);
    r.keep(RunStage::PlayAgain);
  }
  switch (askPlayAgain(r.out, r.in, settings)) {
    case Again::Yes:
      return TextEnd::PlayAgain;
    case Again::No:
      return TextEnd::Leave;
    case Again::InputEnded:
      break;
  }
  // The end of input ends the run as no does; a signal stops it, to be taken up again.
  return r.in.stopped() ? TextEnd::Stopped : TextEnd::Leave;
}

// One game: dealt (or taken up), played to its end and scored, and told to the record. A run
// that is kept is cut by nothing but the player: ended otherwise, it goes on at the next start.
TextEnd playTextGame(TextRun& r, TextStart start) {
  TextSettings settings = textSettingsOf(r.run.settings);
  if (start == TextStart::PlayAgain) return askAgain(r, settings);
  HandState& hand = r.run.hand;
  if (start == TextStart::Deal) {
    Table dealt = hand.table;
    dealGame(dealt, r.run.random);
    hand = HandState(dealt, Side::Player);
    r.run.tally.gameNumber += 1;
    settings = TextSettings{};  // the cheat display and the beeps start off in every game
    sayGameStart(r.out, r.options, r.run.tally.gameNumber);
  }
  const Keep keepWithSettings = !r.keep ? Keep{} : [&](RunStage stage) {
    keepSettings(settings, r.run.settings);
    r.keep(stage);
  };
  // A setting toggled is kept at once, at the same question.
  TextPlayer player(r.out, r.in, settings, [&keepWithSettings] {
    if (keepWithSettings) keepWithSettings(RunStage::InHand);
  });
  KeptPlayer kept(player, keepWithSettings);
  TextPresenter presenter(r.out, true);
  HandResult result;
  try {
    result = playHand(hand, HandSeats{kept, r.computer.player(), &presenter});
  } catch (...) {
    if (r.record != nullptr && !r.keep) r.record->gameCut(r.against);
    throw;
  }
  if (result.quit) {
    // The end of input ends the run as q does; a signal stops it, and a run that is kept goes on
    // at the next start.
    const bool stopped = r.in.stopped() && r.keep;
    if (r.record != nullptr && !stopped) r.record->gameCut(r.against);
    return stopped ? TextEnd::Stopped : TextEnd::Leave;
  }
  r.out.tone();
  scoreInto(r.run.tally, result);
  if (r.record != nullptr) r.record->gameEnded(r.against, result);
  sayAll(r.out, resultMessages(gameResult(r.run.tally, result), hand.table.computer));
  return askAgain(r, settings);
}

// The run taken up, said; and where its question comes in the middle of the player's turn (after
// a draw, or at the colour to name), the table and the hand, which the turn's start would have
// said.
void sayTakenUp(TextOut& out, const SavedRun& saved) {
  out.say(startMessage(saved.computer, std::nullopt));
  Message back{"resumed", backToRunLine(saved)};
  back.fields.number("game", saved.run.tally.gameNumber);
  out.say(back);
  const HandState& hand = saved.run.hand;
  if (saved.stage != RunStage::InHand || !playerMidTurn(hand)) return;
  const CheatShown cheat = textSettingsOf(saved.run.settings).cheat;
  sayAll(out, turnMessages(TableView(hand).withOpponentShown(), cheat));
}

// A new run's start: the seed said, and the title's cards shuffled as the board's run shuffles
// them, so that both deal the same hands from one seed.
void startTextRun(TextOut& out, const Options& options, RunState& run, RunComputer& computer,
                  double secondsSinceMidnight) {
  const std::uint64_t seed =
      options.seed ? *options.seed
                   : static_cast<std::uint64_t>(std::llround(secondsSinceMidnight * 1e6));
  computer.seed(seed);
  run.random.seed(seed);
  Deck title;
  buildDeck(title);
  shuffleDeck(title, kDeckSize, run.random);
  sayStart(out, options, seed);
}

}  // namespace

void runTextGame(TextOut& out, LineSource& lines, const Options& options, Tally& tally,
                 double secondsSinceMidnight, RecordKeeper* record,
                 std::function<double()> steadySeconds, RunStore* store) {
  RunStart kept = startRun(store, options, record, std::move(steadySeconds));
  const std::optional<SavedRun>& taken = kept.taken;
  RunComputer& computer = kept.computer;
  RunKeeping& keeping = kept.keeping;
  const ComputerPlay against = kept.against;
  RunState run;
  run.tally = tally;
  TextStart start = TextStart::Deal;
  if (taken) {
    run = taken->run;
    sayTakenUp(out, *taken);
    start = taken->stage == RunStage::PlayAgain ? TextStart::PlayAgain : TextStart::InHand;
  } else {
    startTextRun(out, options, run, computer, secondsSinceMidnight);
  }
  const Keep keep = !keeping.on() ? Keep{} : [&](RunStage stage) {
    keeping.keep(run, stage, computer);
  };
  TextRun r{out, lines, options, run, computer, against, record, keep};
  // Stopped at the title, the run has dealt nothing, and counts nothing, as on the board.
  TextEnd end = lines.stopped() ? TextEnd::Stopped : TextEnd::PlayAgain;
  try {
    for (; end == TextEnd::PlayAgain; start = TextStart::Deal) end = playTextGame(r, start);
  } catch (...) {
    tally = run.tally;
    throw;
  }
  tally = run.tally;
  if (end == TextEnd::Leave) keeping.end();
  sayEnd(out, tally, record, against);
}

}  // namespace telva
