#pragma once
// The text game's messages sent to a console whose back end speaks (the page): the sentence to
// read out, and the whole message to the view the back end draws itself (the phone layout). The
// board keeps its own pauses and tones, so these carry none.

#include "console/console.hpp"
#include "text/text_out.hpp"

namespace telva {

// Read out and shown. A message with words for taps (`tapText`) is only told: the page reads
// out the words of the layout it shows.
void sayAndTell(Console& con, const Message& message);
// Shown only: what the view needs to stay in step (the table after every move) but a listener
// has just heard.
void tellOnly(Console& con, const Message& message);

class ConsoleLines final : public TextOut {
 public:
  explicit ConsoleLines(Console& con) : con_(con) {}
  void say(const Message& message) override { sayAndTell(con_, message); }
  void pause(double) override {}
  void tone() override {}

 private:
  Console& con_;
};

}  // namespace telva
