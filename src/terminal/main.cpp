// The program: reads the command line, opens the terminal, plays the run and turns its outcome
// into a restored terminal, a message and an exit status.

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/command_line.hpp"
#include "game/run.hpp"
#include "game/text_run.hpp"
#include "terminal/ncurses_backend.hpp"
#include "terminal/term_messages.hpp"
#include "terminal/term_saved_run.hpp"
#include "terminal/term_stats_file.hpp"
#include "terminal/term_text_io.hpp"

namespace {

// Standard output and error through stdio, not iostream: the streams' set-up of their locales
// would run at every start, and their code would come into the program.
void put(std::FILE* to, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), to);
}

void line(std::FILE* to, std::string_view text) {
  put(to, text);
  std::fputc('\n', to);
}

std::string recordPath() {
  return telva::term::statsPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

// telva --stats: the record as a table.
int showRecord() {
  const std::string path = recordPath();
  if (path.empty()) {
    put(stderr, "telva: neither XDG_STATE_HOME nor HOME is set, so there is no record\n");
    return 1;
  }
  const telva::term::StatsResult read = telva::term::StatsFile(path).read();
  for (const std::string& p : read.problems) line(stderr, p);
  if (!read.record) return 1;
  put(stdout, telva::statsReport(*read.record, path));
  return 0;
}

// The run's record keeper, unless --no-stats or there is nowhere to keep one.
std::unique_ptr<telva::term::FileRecordKeeper> recordKeeper(const telva::Options& options,
                                                            std::vector<std::string>& problems) {
  if (options.noStats) return nullptr;
  const std::string path = recordPath();
  if (path.empty()) {
    problems.push_back("telva: neither XDG_STATE_HOME nor HOME is set" +
                       std::string(telva::term::kRecordNotKept));
    return nullptr;
  }
  return std::make_unique<telva::term::FileRecordKeeper>(telva::term::StatsFile(path));
}

// The run's saved file, claimed for this process, unless --no-stats or there is nowhere to keep
// one (said after the run, as the record's problems are).
std::unique_ptr<telva::term::SavedRunFile> savedRun(const telva::Options& options) {
  if (options.noStats) return nullptr;
  auto file = std::make_unique<telva::term::SavedRunFile>(
      telva::term::stateFolderPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
  file->claim();
  return file;
}

// The store the run is kept in: the claimed file's, or none.
struct KeptRun {
  explicit KeptRun(const telva::Options& options)
      : file(savedRun(options)),
        store(file && file->claimed() ? std::make_unique<telva::term::FileRunStore>(*file)
                                      : nullptr) {}
  telva::RunStore* get() const { return store.get(); }
  std::unique_ptr<telva::term::SavedRunFile> file;
  std::unique_ptr<telva::term::FileRunStore> store;
};

// What is still to be written, written; then what went wrong with the record and the saved run,
// after the run.
void finishRecord(telva::term::FileRecordKeeper* keeper, std::vector<std::string>& problems,
                  const KeptRun* kept = nullptr) {
  if (keeper != nullptr) {
    keeper->finish();
    problems.insert(problems.end(), keeper->problems().begin(), keeper->problems().end());
  }
  if (kept != nullptr && kept->file)
    problems.insert(problems.end(), kept->file->problems().begin(), kept->file->problems().end());
  // One cause that fails both is said once.
  for (const std::string& p : telva::term::joinedNotes(problems)) line(stderr, p);
}

// The game as lines on standard input and output: no terminal is opened or changed.
int playInLines(const telva::Options& options) {
  using namespace telva;
  // A closed reader is a failed write, which ends the run, not a signal that kills it.
  std::signal(SIGPIPE, SIG_IGN);
  term::endLinesOnStopSignals();
  const TextForm form = options.text == TextMode::Json ? TextForm::Json : TextForm::Plain;
  term::StdioLines lines(form, options.pace,
                         options.tones != ToneMode::Off && isatty(STDOUT_FILENO) == 1);
  Tally tally;
  std::vector<std::string> problems;
  const std::unique_ptr<term::FileRecordKeeper> keeper = recordKeeper(options, problems);
  const KeptRun kept(options);
  try {
    runTextGame(
        lines, lines, options, tally, term::StdioLines::secondsSinceMidnight(), keeper.get(),
        [] {
          return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
              .count();
        },
        kept.get());
  } catch (const std::exception& e) {
    finishRecord(keeper.get(), problems, &kept);
    line(stderr, std::string("telva: internal fault: ") + e.what());
    return 1;
  }
  finishRecord(keeper.get(), problems, &kept);
  if (lines.outputLost()) {
    put(stderr, "telva: standard output was closed, so the run ended\n");
    return 1;
  }
  // Ended by a signal: the status a shell expects of one, once the record is kept.
  if (const int signo = term::stopSignalCaught(); signo != 0) return 128 + signo;
  return 0;
}

// The game on the terminal, and after it, with the terminal itself again, the run's notes, its
// last lines and its exit status.
int playOnTerminal(telva::Options& options) {
  using namespace telva;
  std::string error;
  std::unique_ptr<TerminalBackend> terminal =
      TerminalBackend::open(options.tones, options.mouse, error);
  if (!terminal) {
    line(stderr, "telva: " + error);
    return 2;
  }
  // Only the open terminal knows how many colours it shows.
  options.marks = marksWanted(options.marks, terminal->traits().colors, std::getenv("NO_COLOR"))
                      ? MarksMode::On
                      : MarksMode::Off;
  RunOutcome outcome;
  GameState state;
  std::vector<std::string> problems;
  const std::unique_ptr<term::FileRecordKeeper> keeper = recordKeeper(options, problems);
  const KeptRun kept(options);
  {
    Console con(*terminal);
    outcome = runProgram(con, state, options, keeper.get(), kept.get());
  }
  const std::string note = terminal->closingNote();
  terminal.reset();  // the terminal is itself again before anything is printed
  // A closed standard output or error must not end the run by a signal as its notes are written;
  // a run stopped by SIGPIPE itself is ended by it again below.
  std::signal(SIGPIPE, SIG_IGN);
  if (!outcome.message.empty()) line(stderr, outcome.message);
  // The screen with the totals has gone: a run that ended as the player chose (Esc, n, or Esc at
  // the window-too-small notice) says how it went; a fault, a signal or a lost terminal does not.
  finishRecord(keeper.get(), problems, &kept);
  if (outcome.status == 0 && outcome.signal == 0) {
    const std::string summary = runSummary(state.tally);
    if (!summary.empty()) line(stdout, summary);
    if (!summary.empty() && keeper != nullptr && keeper->record()) {
      const std::string lifetime = lifetimeLine(*keeper->record(), options.computer);
      if (!lifetime.empty()) line(stdout, lifetime);
    }
  }
  if (!note.empty()) line(stderr, note);
  if (outcome.signal != 0) {
    std::signal(outcome.signal, SIG_DFL);
    std::raise(outcome.signal);
  }
  return outcome.status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace telva;
  std::vector<std::string> args(argv + 1, argv + argc);
  ParsedCommandLine parsed = parseCommandLine(args);
  if (!parsed.error.empty()) {
    line(stderr, parsed.error);
    return 2;
  }
  Options& options = parsed.options;
  if (options.showHelp) {
    put(stdout, usageText());
    return 0;
  }
  if (options.showVersion) {
    put(stdout, "telva " TELVA_VERSION "\n");
    return 0;
  }

  if (options.showStats) return showRecord();
  if (options.text != TextMode::Off) return playInLines(options);
  return playOnTerminal(options);
}
