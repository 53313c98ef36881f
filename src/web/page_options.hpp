#pragma once
// The game's options from the page's address:
// telva.html?seed=5&pace=0&fast=1&computer=strong&marks=on. The query is outside input, so it is
// read strictly: only the names below, each once, each with a value that the matching command-line
// option would take; anything else is a clear message instead of a game.

#include <string_view>

#include "game/command_line.hpp"

namespace telva::web {

// `query` is location.search, with or without its leading '?'. Names: seed (a whole number),
// pace (0 to 100), fast (1 for the fast start, 0 for none), computer (classic, strong or easy), marks
// (auto, on or off; auto is off, as a page shows every colour) and mouse (on or off). The marks
// come back settled, On or Off.
ParsedCommandLine optionsFromQuery(std::string_view query);

}  // namespace telva::web
