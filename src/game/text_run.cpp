#include "game/text_run.hpp"

#include <cmath>
#include <ctime>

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

void sayStart(TextOut& out, const Options& options, std::uint64_t seed) {
  const std::string_view computer = computerName(options.computer);
  Message m{"start", "TELVA, version " TELVA_VERSION ": you against the " + std::string(computer) +
                         " computer. Seed " + std::to_string(seed) + "."};
  m.fields.number("protocol", kProtocolVersion)
      .text("version", TELVA_VERSION)
      .text("computer", computer)
      .text("seed", std::to_string(seed));  // as text: a seed may pass 2^53
  out.say(m);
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

// Lines read, noting whether input ended: then the run stops without the player having ended
// it, and a run that is kept goes on at the next start.
class WatchedLines final : public LineSource {
 public:
  explicit WatchedLines(LineSource& in) : in_(in) {}
  std::optional<std::string> readLine() override {
    std::optional<std::string> line = in_.readLine();
    ended_ = ended_ || !line;
    return line;
  }
  bool stopped() const override { return in_.stopped(); }
  bool ended() const { return ended_; }

 private:
  LineSource& in_;
  bool ended_ = false;
};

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
  WatchedLines& in;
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
  return TextEnd::Stopped;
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
  TextPlayer player(r.out, r.in, settings);
  const Keep keepWithSettings = !r.keep ? Keep{} : [&](RunStage stage) {
    keepSettings(settings, r.run.settings);
    r.keep(stage);
  };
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
    const bool stopped = r.in.ended() && r.keep;
    if (r.record != nullptr && !stopped) r.record->gameCut(r.against);
    return stopped ? TextEnd::Stopped : TextEnd::Leave;
  }
  r.out.tone();
  scoreInto(r.run.tally, result);
  if (r.record != nullptr) r.record->gameEnded(r.against, result);
  sayAll(r.out, resultMessages(gameResult(r.run.tally, result), hand.table.computer));
  return askAgain(r, settings);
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
  TakenUp taken;
  if (store != nullptr) taken = takeUpRun(*store, options.newRun, record);
  RunComputer computer(taken.run ? taken.run->computer : options.computer, steadySeconds);
  if (taken.run && !restoreComputer(*store, *taken.run, computer)) {
    taken.run.reset();
    computer = RunComputer(options.computer, steadySeconds);
  }
  const ComputerPlay against = taken.run ? taken.run->computer : options.computer;
  RunKeeping keeping(taken.keepThisRun ? store : nullptr, against,
                     taken.run ? taken.run->began : runDate(std::time(nullptr)));
  RunState run;
  run.tally = tally;
  TextStart start = TextStart::Deal;
  if (taken.run) {
    run = taken.run->run;
    Message back{"resumed", backToRunLine(*taken.run)};
    back.fields.number("game", run.tally.gameNumber);
    out.say(back);
    start = taken.run->stage == RunStage::PlayAgain ? TextStart::PlayAgain : TextStart::InHand;
  } else {
    startTextRun(out, options, run, computer, secondsSinceMidnight);
  }
  const Keep keep = !keeping.on() ? Keep{} : [&](RunStage stage) {
    keeping.keep(run, stage, computer);
  };
  WatchedLines in(lines);
  TextRun r{out, in, options, run, computer, against, record, keep};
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
