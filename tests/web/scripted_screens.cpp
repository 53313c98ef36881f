// The screens the scripted back end shows for a seed, as the browser tests compare them with the
// page: the title (the first pause) and the board at the first turn prompt. Printed as JSON, one
// [PC code, foreground, background] triple a cell, row by row.
//
// Usage: scripted_screens SEED [F]

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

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

int main(int argc, char** argv) {
  using namespace telva;
  if (argc < 2) {
    std::cerr << "usage: scripted_screens SEED [F]\n";
    return 2;
  }
  std::vector<std::string> args = {"--seed", argv[1]};
  if (argc > 2) args.push_back(argv[2]);
  const ParsedCommandLine parsed = parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << parsed.error << '\n';
    return 2;
  }
  ScriptedBackend backend;
  std::optional<Screen> board;
  // The first time the game blocks for a key, it is at the first turn prompt: the run stops there.
  backend.whenIdle([&]() -> std::optional<std::string> {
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
