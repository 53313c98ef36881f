// Placeholder until the terminal back end lands.
#include "console/ncurses_backend.hpp"

namespace telva {
struct TerminalBackend::Impl {};
std::unique_ptr<TerminalBackend> TerminalBackend::open(ToneMode, std::string& error) {
  error = "the terminal back end is not built yet";
  return nullptr;
}
TerminalBackend::TerminalBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TerminalBackend::~TerminalBackend() = default;
void TerminalBackend::present(const Screen&) {}
std::optional<std::string> TerminalBackend::takeKey() { return std::nullopt; }
void TerminalBackend::sleep(double, bool, double) {}
void TerminalBackend::waitForKey() {}
void TerminalBackend::tone(int, int) {}
double TerminalBackend::secondsSinceMidnight() { return 0; }
}  // namespace telva
