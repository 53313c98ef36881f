// The terminal back end's input: the bytes typed at the terminal, read as they come and turned
// into the game's keys by the key decoder, and the waits, which also answer the signals.
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "terminal/ncurses_backend_impl.hpp"

namespace telva {

namespace {

// Sequences that terminals send for these keys even where their terminal description names
// another (tmux and screen send \E[1~ and \E[4~ whatever TERM says; the Linux console sends
// \E[[A for F1).
struct ExtraKey {
  std::string_view sequence;  // of a literal, so also a C string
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
// its table of some 400 names), and the description's capability that names each.
struct NamedCode {
  int code;
  const char* name;
  std::string_view capability;
};
constexpr NamedCode kNamedCodes[] = {
    {KEY_ENTER, "KEY_ENTER", "kent"},     {KEY_BACKSPACE, "KEY_BACKSPACE", "kbs"},
    {KEY_UP, "KEY_UP", "kcuu1"},          {KEY_DOWN, "KEY_DOWN", "kcud1"},
    {KEY_LEFT, "KEY_LEFT", "kcub1"},      {KEY_RIGHT, "KEY_RIGHT", "kcuf1"},
    {KEY_END, "KEY_END", "kend"},         {KEY_HOME, "KEY_HOME", "khome"},
    {KEY_PPAGE, "KEY_PPAGE", "kpp"},      {KEY_NPAGE, "KEY_NPAGE", "knp"},
    {KEY_IC, "KEY_IC", "kich1"},          {KEY_DC, "KEY_DC", "kdch1"},
    {KEY_A1, "KEY_A1", "ka1"},            {KEY_A3, "KEY_A3", "ka3"},
    {KEY_B2, "KEY_B2", "kb2"},            {KEY_C1, "KEY_C1", "kc1"},
    {KEY_C3, "KEY_C3", "kc3"},            {KEY_BTAB, "KEY_BTAB", "kcbt"},
    {KEY_F(1), "KEY_F(1)", "kf1"},        {KEY_F(2), "KEY_F(2)", "kf2"},
    {KEY_F(3), "KEY_F(3)", "kf3"},        {KEY_F(4), "KEY_F(4)", "kf4"},
    {KEY_F(5), "KEY_F(5)", "kf5"},        {KEY_F(6), "KEY_F(6)", "kf6"},
    {KEY_F(7), "KEY_F(7)", "kf7"},        {KEY_F(8), "KEY_F(8)", "kf8"},
    {KEY_F(9), "KEY_F(9)", "kf9"},        {KEY_F(10), "KEY_F(10)", "kf10"},
    {KEY_F(11), "KEY_F(11)", "kf11"},     {KEY_F(12), "KEY_F(12)", "kf12"},
    {KEY_SLEFT, "KEY_SLEFT", "kLFT"},     {KEY_SRIGHT, "KEY_SRIGHT", "kRIT"},
    {KEY_FIND, "KEY_FIND", "kfnd"},
};

std::optional<Key> keyForCode(int code) {
  for (const NamedCode& named : kNamedCodes)
    if (named.code == code) return term::keyForCursesName(named.name);
  return std::nullopt;  // a key the PC has no code for is dropped, as it always was
}

std::optional<Key> keyForCapability(const char* name) {
  const std::string_view capability(name);
  for (const NamedCode& named : kNamedCodes)
    if (capability == named.capability) return term::keyForCursesName(named.name);
  return std::nullopt;
}

// The sequences the keys may be read by, the description's and the extra ones, each once: for
// each, the first standard capability that has it (-1: none), how many do, and the extra key
// that has it (-1: none). Found through a table by hash, which also tells whether one sequence
// begins another (sorting them took ten times as long).
class SequenceTable {
 public:
  struct Sequence {
    std::string_view bytes;
    int standard = -1;
    int standardCount = 0;
    int extra = -1;
  };

  explicit SequenceTable(std::size_t most) : slots_(std::bit_ceil(most * 4), -1) {}

  Sequence& at(std::string_view bytes) {
    int& slot = find(bytes);
    if (slot < 0) {
      slot = static_cast<int>(sequences_.size());
      sequences_.push_back({bytes});
    }
    return sequences_[static_cast<std::size_t>(slot)];
  }

  bool oneBeginsAnother() {
    for (const Sequence& s : sequences_)
      for (std::size_t n = 1; n < s.bytes.size(); ++n)
        if (find(s.bytes.substr(0, n)) >= 0) return true;
    return false;
  }

  const Sequence* get(std::string_view bytes) {
    const int slot = find(bytes);
    return slot < 0 ? nullptr : &sequences_[static_cast<std::size_t>(slot)];
  }

 private:
  int& find(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037u;  // FNV-1a
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      int& slot = slots_[i];
      if (slot < 0 || sequences_[static_cast<std::size_t>(slot)].bytes == bytes) return slot;
    }
  }

  std::vector<int> slots_;
  std::vector<Sequence> sequences_;
};

}  // namespace

std::optional<std::vector<term::KeySequence>> describedKeySequences() {
  const std::vector<DescribedKey> described = describedKeys();
  SequenceTable table(described.size() + std::size(kExtraKeys));
  for (std::size_t i = 0; i < described.size(); ++i) {
    SequenceTable::Sequence& s = table.at(described[i].bytes);
    if (described[i].name == nullptr) continue;  // extended
    if (s.standard < 0) s.standard = static_cast<int>(i);
    ++s.standardCount;
  }
  for (std::size_t j = 0; j < std::size(kExtraKeys); ++j)
    table.at(kExtraKeys[j].sequence).extra = static_cast<int>(j);
  // One sequence the start of another: ncurses answers for it with the longer one's start.
  if (table.oneBeginsAnother()) return std::nullopt;
  std::vector<term::KeySequence> known;
  known.reserve(described.size() + std::size(kExtraKeys));
  for (std::size_t i = 0; i < described.size(); ++i) {
    const SequenceTable::Sequence& s = *table.get(described[i].bytes);
    // Two capabilities alike: which code ncurses keeps is its table's order.
    if (s.standardCount > 1 && s.extra < 0) return std::nullopt;
    // The extended keys' codes are past the keypad's; the mouse's report is read apart.
    if (s.standard != static_cast<int>(i)) continue;
    if (s.extra >= 0) {
      known.push_back({std::string(s.bytes), keyForCode(kExtraKeys[s.extra].code)});
    } else if (std::string_view(described[i].name) != "kmous") {
      known.push_back({std::string(s.bytes), keyForCapability(described[i].name)});
    }
  }
  for (const ExtraKey& extra : kExtraKeys)
    if (table.get(extra.sequence)->standard < 0)
      known.push_back({std::string(extra.sequence), keyForCode(extra.code)});
  return known;
}

std::vector<term::KeySequence> cursesKeySequences() {
  std::vector<const char*> added;
  for (const ExtraKey& extra : kExtraKeys) {
    define_key(extra.sequence.data(), extra.code);
    added.push_back(extra.sequence.data());
  }
  std::vector<term::KeySequence> known;
  for (auto& [bytes, code] : keypadSequences(added)) known.push_back({bytes, keyForCode(code)});
  return known;
}

RunStop terminalLost() {
  return RunStop{RunStop::Why::TerminalLost, 0, "lost the terminal"};
}

// The terminal's key sequences as its description and ncurses know them, with the extra ones.
// Read from the description where that is plain: ncurses' table of keys, which the game never
// reads keys through, takes 0.3 M instructions to build and ask. False when the keypad's own
// mode is still to be set (keypad() sets it and builds that table).
bool TerminalBackend::Impl::setUpKeys() {
  if (std::optional<std::vector<term::KeySequence>> known = describedKeySequences()) {
    decoder = term::KeyDecoder(std::move(*known));
    return false;
  }
  keypad(stdscr, TRUE);
  decoder = term::KeyDecoder(cursesKeySequences());
  return true;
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
