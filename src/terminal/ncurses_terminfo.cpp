// The terminal type check, apart from the back end because term.h defines many short macros.
// Our header comes first: term.h's macros would rename its members.
#include "terminal/ncurses_backend.hpp"
#include "terminal/term_messages.hpp"
// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

#include <cstdio>

namespace telva {

namespace {

constexpr int kNoDatabase = -1;

// Reads the description of `name`; when there is none, `status` says why (setupterm's figure).
bool readDescription(const std::string& name, bool& canMove, int& status) {
  status = 0;
  if (setupterm(name.c_str(), fileno(stdout), &status) != OK) return false;
  const char* move = tigetstr("cup");
  canMove = move != nullptr && move != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return true;
}

}  // namespace

bool describesCursorMoves() {
  const char* move = tigetstr("cup");
  return move != nullptr && move != reinterpret_cast<char*>(-1);
}

TerminalChoice chooseTerminalType(const std::string& name) {
  TerminalChoice choice;
  bool canMove = false;
  int status = 0;
  const bool described = readDescription(name, canMove, status);
  if (!described && status == kNoDatabase) {
    choice.problem = "the terminal database (terminfo) cannot be found";
    return choice;
  }
  if (!described) {
    const std::string standIn = term::standInTerminal(name, [](const std::string& other) {
      bool moves = false;
      int ignored = 0;
      return readDescription(other, moves, ignored) && moves;
    });
    if (standIn.empty()) {
      choice.problem = term::unknownTerminalText(name);
    } else {
      choice.type = standIn;
      choice.note = term::standInNote(name, standIn);
    }
    return choice;
  }
  if (!canMove) {
    choice.problem = term::cannotMoveCursorText(name);
    return choice;
  }
  choice.type = name;
  return choice;
}

}  // namespace telva
