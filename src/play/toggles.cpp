/*
 * Switches the sound prompt and steps the cheat display while a turn waits for its key. Both
 * toggles save the text cursor, change the caller's settings in place, write a confirmation over
 * the computer's row and pass the same news to the console as a message. They then share one
 * ending, which blocks for the pause before redrawing, so the caller learns of the change only
 * afterwards.
 */
#include "play/toggles.hpp"

#include <string>

#include "screen/board.hpp"
#include "screen/layout.hpp"
#include "text/console_lines.hpp"

namespace telva {

namespace {

constexpr int kStatusBlanks = 46;  // after a cheat confirmation
constexpr int kSoundBlanks = 60;
constexpr double kToggleSeconds = 1.0;

// The confirmation stands a second, then the computer's line comes back and the text cursor
// returns to the card under the card cursor, where it was.
void endToggle(Console& con, CardCells& cells, const Settings& settings, const TableView& table,
               int row, int column) {
  con.waitSeconds(kToggleSeconds);
  // Drawn from the settings as already changed, so the new mode must be stored before this call.
  drawPlayArea(con, cells, settings, table);
  con.setCursor(row, column);
}

}  // namespace

void toggleSound(Console& con, CardCells& cells, Settings& settings, const TableView& table) {
  // Read before anything is written, since the writes below move the cursor.
  const int row = con.cursorRow();
  const int column = con.cursorColumn();
  settings.sound = !settings.sound;
  con.setColor(color::kLightGrey, color::kBlack);
  con.setCursor(kComputerRow, 1);
  con.putText(std::string(kSoundBlanks, ' '));
  con.setCursor(kComputerRow, 1);
  // The tone sounds only on switching on, as a sample of the prompt; switching off stays silent.
  if (settings.sound) {
    con.tone(tone::kPromptHz, tone::kTicks);
    con.putText("SOUND prompt ON");
  } else {
    con.putText("SOUND prompt OFF");
  }
  Message said{"notice", settings.sound ? "Sound prompt on." : "Sound prompt off."};
  said.fields.boolean("sound", settings.sound);
  sayAndTell(con, said);
  endToggle(con, cells, settings, table, row, column);
}

// Each call moves one step round the cycle Off, ByColour, Full and back to Off.
void toggleCheat(Console& con, CardCells& cells, Settings& settings, const TableView& table) {
  const int row = con.cursorRow();
  const int column = con.cursorColumn();
  con.setColor(color::kLightGrey, color::kBlack);
  con.setCursor(kComputerRow, 1);
  // Trailing blanks overwrite the rest of the old line: "CHEAT mode ON" is 13 characters, so 59
  // columns are written.
  const std::string blanks(kStatusBlanks, ' ');
  if (settings.cheat == Cheat::Off) {
    settings.cheat = Cheat::ByColour;
    con.putText("CHEAT mode ON" + blanks);
  } else if (settings.cheat == Cheat::ByColour) {
    settings.cheat = Cheat::Full;
    con.setColor(color::kLightMagenta, color::kBlack);
    con.putText("SUPERCHEAT ");
    con.setColor(color::kLightGrey, color::kBlack);
    con.putText("mode ON" + blanks);
  } else {
    settings.cheat = Cheat::Off;
    con.putText("CHEAT mode OFF" + blanks);
  }
  // Both tables are indexed by the new mode's numeric value, so their order must follow that of
  // Cheat.
  constexpr const char* kSaid[] = {"Cheat mode off.", "Cheat mode on.", "Supercheat mode on."};
  constexpr const char* kShown[] = {"off", "colors", "cards"};
  Message said{"notice", kSaid[static_cast<int>(settings.cheat)]};
  said.fields.text("cheat", kShown[static_cast<int>(settings.cheat)]);
  sayAndTell(con, said);
  endToggle(con, cells, settings, table, row, column);
}

}  // namespace telva
