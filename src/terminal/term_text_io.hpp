#pragma once
// The text game's lines on the process's own standard input and output: no terminal needed, no
// escape sequences. Pauses sleep (never spin); a line is read a chunk at a time, so a long paste
// costs no more memory than its longest line allows.

#include <string>

#include "text/text_player.hpp"

namespace telva::term {

// A hang-up, Ctrl-C, Ctrl-\ or a request to terminate ends the text game as the end of its input
// does: the game under way is then counted as unfinished and the run's last lines are written,
// instead of the process dying with the game uncounted. The signal caught, or 0.
void endLinesOnStopSignals();
int stopSignalCaught();

class StdioLines final : public TextOut, public LineSource {
 public:
  // `bell`: the game's tones ring the terminal bell (only worth it on a terminal).
  StdioLines(TextForm form, double pace, bool bell) : form_(form), pace_(pace), bell_(bell) {}
  void say(const Message& message) override;
  void pause(double seconds) override;
  void tone() override;
  // None at the end of input, and once the output is gone: nobody reads the questions.
  std::optional<std::string> readLine() override;
  bool stopped() const override;
  // A write failed (a closed pipe, a full disk): the run ends and main says so.
  bool outputLost() const { return lost_; }
  static double secondsSinceMidnight();

 private:
  void write(const std::string& bytes);
  TextForm form_;
  double pace_;
  bool bell_;
  bool lost_ = false;
  bool inputEnded_ = false;
  std::string pending_;  // read but not yet taken as lines
};

}  // namespace telva::term
