/*
 * Passes a message to a console that speaks, as a sentence, as JSON or as both; other consoles get
 * nothing.
 */
#include "text/console_lines.hpp"

namespace telva {

void sayAndTell(Console& con, const Message& message) {
  if (!con.speaks()) return;
  if (!message.text.empty()) con.say(message.text);
  tellOnly(con, message);
}

void tellOnly(Console& con, const Message& message) {
  if (con.speaks()) con.tell(formatMessage(message, TextForm::Json));
}

}  // namespace telva
