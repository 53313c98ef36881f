#include "text/console_lines.hpp"

namespace telva {

void sayAndTell(Console& con, const Message& message) {
  if (!con.speaks()) return;
  // A message with words for taps too is read out by the page, which knows the layout shown.
  if (!message.text.empty() && message.tapText.empty()) con.say(message.text);
  tellOnly(con, message);
}

void tellOnly(Console& con, const Message& message) {
  if (con.speaks()) con.tell(formatMessage(message, TextForm::Json));
}

}  // namespace telva
