#pragma once
// The text game's lines on the process's own standard input and output: no terminal needed, no
// escape sequences. Pauses sleep (never spin); a line is read a chunk at a time, so a long paste
// costs no more memory than its longest line allows.

#include <chrono>
#include <optional>
#include <string>

#include "text/text_player.hpp"

namespace telva::term {

// A hang-up, Ctrl-C, Ctrl-\ or a request to terminate ends the text game as the end of its input
// does: the game under way is then counted as unfinished and the run's last lines are written,
// instead of the process dying with the game uncounted. The signal caught, or 0.
void endLinesOnStopSignals();
int stopSignalCaught();

// Standard input and output handed over non-blocking are waited on as blocking ones would be.
// After a stop signal the output is given up to half a second more, then dropped: a reader that
// never reads must not keep the run from ending.
class StdioLines final : public TextOut, public LineSource {
 public:
  // `bell`: the game's tones ring the terminal bell (only worth it on a terminal).
  StdioLines(TextForm form, double pace, bool bell);
  ~StdioLines() override;
  StdioLines(const StdioLines&) = delete;
  StdioLines& operator=(const StdioLines&) = delete;
  void say(const Message& message) override;
  void pause(double seconds) override;
  // On a terminal a line typed ends it (Enter goes on, as a key does on the board); from a pipe
  // or a file, whose lines are all answers, it is a plain pause.
  void pauseForLine(double seconds) override;
  void tone() override;
  // None at the end of input, and once the output is gone: nobody reads the questions.
  std::optional<std::string> readLine() override;
  bool stopped() const override;
  // A write failed (a closed pipe, a full disk): the run ends and main says so.
  bool outputLost() const { return lost_; }
  static double secondsSinceMidnight();

 private:
  void write(const std::string& bytes);
  // Until `fd` is ready for `events` (true), or, after a stop signal, until there is no more
  // waiting for it (false).
  bool waitFor(int fd, short events);
  TextForm form_;
  double pace_;
  bool bell_;
  int out_;  // where the lines go: standard output, or a non-blocking description of its own
  bool ownOut_;
  std::optional<std::chrono::steady_clock::time_point> lastWordsBy_;  // set by a stop signal
  bool lost_ = false;
  bool dropped_ = false;  // the output was given up after a stop signal
  bool inputEnded_ = false;
  std::string pending_;  // read but not yet taken as lines
};

}  // namespace telva::term
