// The terminal type check, apart from the back end because term.h defines many short macros.
// Our header comes first: term.h's macros would rename its members.
#include "console/ncurses_backend.hpp"
// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

#include <cstdio>

namespace telva {

std::string terminalTypeProblem(const std::string& name) {
  int status = 0;
  if (setupterm(name.c_str(), fileno(stdout), &status) != OK) {
    if (status == -1) return "the terminal database (terminfo) cannot be found";
    return "the terminal type \"" + name +
           "\" (TERM) is unknown or cannot run a full-screen program";
  }
  const char* move = tigetstr("cup");
  const bool canMove = move != nullptr && move != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!canMove) return "the terminal type \"" + name + "\" (TERM) cannot place the cursor";
  return {};
}

}  // namespace telva
