#pragma once
// The NO_COLOR convention (no-color.org), read by the command line and the terminal back end.

namespace telva::term {

// Whether NO_COLOR (null when unset) asks for a screen without colour: set and not empty. The game
// is then drawn as on a terminal without colours.
inline bool noColorAsked(const char* noColor) {
  return noColor != nullptr && noColor[0] != '\0';
}

}  // namespace telva::term
