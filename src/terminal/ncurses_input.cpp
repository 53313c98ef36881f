// The terminal back end's input: the bytes typed at the terminal, read as they come and turned
// into the game's keys by the key decoder, and the waits, which also answer the signals.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "terminal/ncurses_backend_impl.hpp"

namespace telva {

namespace {

// Sequences that terminals send for these keys even where their terminal description names
// another (tmux and screen send \E[1~ and \E[4~ whatever TERM says; the Linux console sends
// \E[[A for F1).
struct ExtraKey {
  const char* sequence;
  int code;
};
constexpr ExtraKey kExtraKeys[] = {
    {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},   {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},   {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},
    {"\033[F", KEY_END},    {"\033OF", KEY_END},    {"\033[4~", KEY_END},    {"\033[8~", KEY_END},
    {"\033[H", KEY_HOME},   {"\033OH", KEY_HOME},   {"\033[1~", KEY_HOME},   {"\033[7~", KEY_HOME},
    {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},    {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},
    {"\033OM", KEY_ENTER},  {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},
    {"\033OS", KEY_F(4)},   {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)},
    {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},  {"\033[18~", KEY_F(7)},
    {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)}, {"\033[21~", KEY_F(10)}, {"\033[[A", KEY_F(1)},
    {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},   {"\033[[E", KEY_F(5)},
};

// Character 12: no prompt binds it, and terminals have long used it to ask for a redraw.
constexpr char kRedrawKey = 12;
constexpr std::size_t kReadChunk = 4096;
constexpr std::size_t kKeysAhead = 1024;

timespec timeUntil(Clock::time_point deadline) {
  const auto left = std::max(Clock::duration::zero(), deadline - Clock::now());
  const auto whole = std::chrono::duration_cast<std::chrono::seconds>(left);
  timespec timeout{};
  timeout.tv_sec = static_cast<time_t>(whole.count());
  timeout.tv_nsec =
      static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - whole).count());
  return timeout;
}

// ncurses' names of the keypad codes the game has keys for (keyname() would look each code up in
// its table of some 400 names).
struct NamedCode {
  int code;
  const char* name;
};
const NamedCode kNamedCodes[] = {
    {KEY_ENTER, "KEY_ENTER"}, {KEY_BACKSPACE, "KEY_BACKSPACE"},
    {KEY_UP, "KEY_UP"},       {KEY_DOWN, "KEY_DOWN"},
    {KEY_LEFT, "KEY_LEFT"},   {KEY_RIGHT, "KEY_RIGHT"},
    {KEY_END, "KEY_END"},     {KEY_HOME, "KEY_HOME"},
    {KEY_PPAGE, "KEY_PPAGE"}, {KEY_NPAGE, "KEY_NPAGE"},
    {KEY_IC, "KEY_IC"},       {KEY_DC, "KEY_DC"},
    {KEY_A1, "KEY_A1"},       {KEY_A3, "KEY_A3"},
    {KEY_B2, "KEY_B2"},       {KEY_C1, "KEY_C1"},
    {KEY_C3, "KEY_C3"},       {KEY_BTAB, "KEY_BTAB"},
    {KEY_F(1), "KEY_F(1)"},   {KEY_F(2), "KEY_F(2)"},
    {KEY_F(3), "KEY_F(3)"},   {KEY_F(4), "KEY_F(4)"},
    {KEY_F(5), "KEY_F(5)"},   {KEY_F(6), "KEY_F(6)"},
    {KEY_F(7), "KEY_F(7)"},   {KEY_F(8), "KEY_F(8)"},
    {KEY_F(9), "KEY_F(9)"},   {KEY_F(10), "KEY_F(10)"},
    {KEY_F(11), "KEY_F(11)"}, {KEY_F(12), "KEY_F(12)"},
    {KEY_SLEFT, "KEY_SLEFT"}, {KEY_SRIGHT, "KEY_SRIGHT"},
    {KEY_FIND, "KEY_FIND"},
};

std::optional<Key> keyForCode(int code) {
  for (const NamedCode& named : kNamedCodes)
    if (named.code == code) return term::keyForCursesName(named.name);
  return std::nullopt;  // a key the PC has no code for is dropped, as it always was
}

}  // namespace

RunStop terminalLost() {
  return RunStop{RunStop::Why::TerminalLost, 0, "lost the terminal"};
}

// The terminal's key sequences as its description and ncurses know them, with the extra ones.
void TerminalBackend::Impl::setUpKeys() {
  std::vector<const char*> added;
  for (const ExtraKey& extra : kExtraKeys) {
    define_key(extra.sequence, extra.code);
    added.push_back(extra.sequence);
  }
  std::vector<term::KeySequence> known;
  for (auto& [bytes, code] : keypadSequences(added)) known.push_back({bytes, keyForCode(code)});
  decoder = term::KeyDecoder(std::move(known));
}

// Reads everything the terminal has sent so far, without waiting.
void TerminalBackend::Impl::readInput() {
  // Read no further ahead than this: a paste of megabytes stays in the terminal's buffer until
  // the game takes its keys, and a signal is answered between them.
  while (keys.size() < kKeysAhead) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&input, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) throw terminalLost();
    if (ready == 0) break;
    if ((input.revents & POLLIN) == 0) throw terminalLost();  // hung up, nothing left to read
    char bytes[kReadChunk];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      acceptBytes(std::string_view(bytes, static_cast<std::size_t>(n)));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      throw terminalLost();
    }
  }
  expireEscape();
}

void TerminalBackend::Impl::acceptBytes(std::string_view bytes) {
  std::deque<Input> fresh;
  if (decoder.feed(bytes, fresh))
    escapeDeadline = Clock::now() + std::chrono::milliseconds(traits.escapeDelayMs);
  if (!decoder.pending()) escapeDeadline.reset();
  deliver(fresh);
}

void TerminalBackend::Impl::expireEscape() {
  if (!escapeDeadline || Clock::now() < *escapeDeadline) return;
  escapeDeadline.reset();
  std::deque<Input> fresh;
  decoder.expire(fresh);
  deliver(fresh);
}

void TerminalBackend::Impl::deliver(std::deque<Input>& fresh) {
  for (Input& k : fresh) {
    if (k == Key(kRedrawKey)) {
      repaint();
      continue;
    }
    if (tooSmall) {
      // Only Esc means something at the too-small notice.
      if (k == key::kEscKey) throw RunStop{RunStop::Why::QuitWhileTooSmall, 0, ""};
      continue;
    }
    if (const std::optional<Click> at = clickOf(k)) {
      // The decoder gives the window's cell; the game wants the screen's, past a row left out.
      const std::optional<Click> cell = term::screenCellAt(windowRows, hiddenRow, *at);
      k = cell ? Input(*cell) : Input(key::extended(term::kScanUnknown));
    }
    keys.push_back(k);
  }
}

void TerminalBackend::Impl::answerSignals() {
  const term::SignalNews news = signals.take();
  if (news.stop != 0) throw RunStop{RunStop::Why::Signal, news.stop, ""};
  if (news.suspend) {
    suspend();
  } else if (news.resumed) {
    resume();  // stopped by someone else (SIGSTOP): the terminal may have been changed meanwhile
  }
  if (news.resized) onResize();
}

// A SIGWINCH whose size is the one the game already fits (a storm of them, or a multiplexer's
// redraw) changes nothing on the screen: only a new size, or a change of whether the game fits,
// is shown anew. Ctrl-L still repaints everything.
void TerminalBackend::Impl::onResize() {
  const int rows = LINES;
  const int columns = COLS;
  const bool wasTooSmall = tooSmall;
  winsize size{};
  if (!wasTooSmall && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
      term::cappedRows(size.ws_row) == rows && term::cappedColumns(size.ws_col) == columns)
    return;
  fitWindow();
}

// Blocks until input, a signal, a resize, the end of the escape delay or the deadline (none: no
// deadline), then collects whatever came.
void TerminalBackend::Impl::waitForInput(const Clock::time_point* deadline) {
  std::optional<Clock::time_point> until;
  if (deadline) until = *deadline;
  if (escapeDeadline && (!until || *escapeDeadline < *until)) until = escapeDeadline;
  const timespec timeout = until ? timeUntil(*until) : timespec{};
  term::Wake wake;
  // With keys enough read ahead, the input is not watched (it would wake the wait at once).
  const int input = keys.size() < kKeysAhead ? STDIN_FILENO : -1;
  if (!signals.wait(input, until ? &timeout : nullptr, wake)) throw terminalLost();
  answerSignals();
  if (wake.input || wake.gone) {
    readInput();
  } else {
    expireEscape();
  }
}

void TerminalBackend::Impl::holdWhileTooSmall() {
  if (!tooSmall) return;
  const auto start = Clock::now();
  while (tooSmall) waitForInput(nullptr);
  heldTooSmall += Clock::now() - start;
}

}  // namespace telva
