// The screens the scripted back end shows for a seed, as the browser tests compare them with the
// page: the title (the first pause) and the board where the game first waits for a key once the
// keys given have been typed (with none, the first turn prompt). Printed as JSON, one
// [PC code, foreground, background] triple a cell, row by row.
//
// Usage: scripted_screens SEED [GAME ARGUMENT...] [--keys=KEY,KEY...]
//   a game argument is what the command line takes (F, --computer=strong); a key is a character
//   or End, Enter, Esc, Left, Right, Up or Down.

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/scripted_backend.hpp"
#include "game/run.hpp"

namespace {

void printScreen(const telva::Screen& screen) {
  std::cout << '[';
  for (int r = 1; r <= telva::kScreenRows; ++r) {
    std::cout << (r > 1 ? ",\n[" : "[");
    for (int c = 1; c <= telva::kScreenColumns; ++c) {
      const telva::Cell& cell = screen.at(r, c);
      std::cout << (c > 1 ? "," : "") << '[' << int{cell.ch} << ',' << int{cell.fg} << ','
                << int{cell.bg} << ']';
    }
    std::cout << ']';
  }
  std::cout << ']';
}

}  // namespace

std::optional<telva::Key> keyNamed(const std::string& name) {
  using namespace telva;
  const std::pair<const char*, Key> named[] = {{"End", key::kEnd},     {"Enter", key::kEnterKey},
                                               {"Esc", key::kEscKey},  {"Left", key::kLeft},
                                               {"Right", key::kRight}, {"Up", key::kUp},
                                               {"Down", key::kDown}};
  for (const auto& [n, k] : named) {
    if (name == n) return k;
  }
  if (name.size() == 1) return Key(name[0]);
  return std::nullopt;
}

int main(int argc, char** argv) {
  using namespace telva;
  if (argc < 2) {
    std::cerr << "usage: scripted_screens SEED [GAME ARGUMENT...] [--keys=KEY,KEY...]\n";
    return 2;
  }
  std::vector<std::string> args = {"--seed", argv[1]};
  std::vector<Key> keys;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--keys=", 0) != 0) {
      args.push_back(a);
      continue;
    }
    std::size_t from = 7;
    while (from <= a.size()) {
      const std::size_t comma = std::min(a.find(',', from), a.size());
      const std::optional<Key> k = keyNamed(a.substr(from, comma - from));
      if (!k) {
        std::cerr << "scripted_screens: no such key: " << a.substr(from, comma - from) << '\n';
        return 2;
      }
      keys.push_back(*k);
      from = comma + 1;
    }
  }
  const ParsedCommandLine parsed = parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << parsed.error << '\n';
    return 2;
  }
  ScriptedBackend backend;
  for (const Key& k : keys) backend.press(k);
  std::optional<Screen> board;
  // The first time the game blocks for a key with the keys all typed, the run stops there.
  backend.whenIdle([&]() -> std::optional<Input> {
    board = backend.shown();
    return std::nullopt;
  });
  Console con(backend);
  GameState state;
  runProgram(con, state, parsed.options);
  const LogEntry* title = nullptr;
  for (const LogEntry& entry : backend.log()) {
    if (entry.kind == LogEntry::Kind::Pause) {
      title = &entry;
      break;
    }
  }
  if (title == nullptr || !board) {
    std::cerr << "scripted_screens: the run never reached the title and the first prompt\n";
    return 1;
  }
  std::cout << "{\"title\":";
  printScreen(title->frame);
  std::cout << ",\n\"board\":";
  printScreen(*board);
  std::cout << "}\n";
  return 0;
}
