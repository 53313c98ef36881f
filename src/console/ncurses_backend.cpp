// The terminal back end: shows the screen model with ncursesw, reads keys, sleeps and beeps (a
// pitched tone where a sound device opens, else the bell).
//
// Every wait blocks in ppoll() on standard input and on a pipe that the stop signals write to, so
// an idle game uses no processor time. SIGWINCH stays blocked except inside ppoll(): ncurses' own
// handler can then only run there, and a resize always wakes the wait that should show it.
#define NCURSES_WIDECHAR 1

#include "console/ncurses_backend.hpp"

// The game's headers before curses.h, whose macros would otherwise rename their members.
#include "console/audio_alsa.hpp"
#include "console/console.hpp"
#include "console/faults.hpp"
#include "console/ncurses_frames.hpp"
#include "console/term_colors.hpp"
#include "console/term_glyphs.hpp"
#include "console/term_keys.hpp"
#include "console/term_messages.hpp"
// clang-format off
#include <curses.h>
// clang-format on
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <deque>

namespace telva {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kEscapeDelayMs = 50;
// Wakes that found standard input readable but gave no key: the input has reached its end.
constexpr int kEmptyWakesForLoss = 8;
// A longer sleep is cut here; it keeps the clock arithmetic far from overflow.
constexpr double kLongestSleepSeconds = 1e7;

constexpr std::array<int, 4> kStopSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// ncurses installs handlers of its own for these; they are put back as they were, too.
constexpr std::array<int, 2> kCursesSignals = {SIGWINCH, SIGTSTP};

// Set only by the signal handler and read by the waits.
volatile std::sig_atomic_t gStopSignal = 0;
volatile std::sig_atomic_t gWakeFd = -1;

void onStopSignal(int sig) {
  const int savedErrno = errno;
  gStopSignal = sig;
  if (gWakeFd >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t written = write(gWakeFd, &byte, 1);
  }
  errno = savedErrno;
}

RunStop terminalLost() {
  return RunStop{RunStop::Why::TerminalLost, 0, "lost the terminal"};
}

// The stop signals' handlers and the pipe they wake the waits through. Made before curses starts
// (so it keeps the handlers that were there before the program) and ended after curses.
class StopSignals {
 public:
  StopSignals() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readFd_ = fds[0];
    writeFd_ = fds[1];
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
      sigaction(kStopSignals[i], nullptr, &savedStop_[i]);
    for (std::size_t i = 0; i < kCursesSignals.size(); ++i)
      sigaction(kCursesSignals[i], nullptr, &savedCurses_[i]);
    sigprocmask(SIG_SETMASK, nullptr, &savedMask_);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  ~StopSignals() {
    if (readFd_ < 0) return;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
      sigaction(kStopSignals[i], &savedStop_[i], nullptr);
    for (std::size_t i = 0; i < kCursesSignals.size(); ++i)
      sigaction(kCursesSignals[i], &savedCurses_[i], nullptr);
    sigprocmask(SIG_SETMASK, &savedMask_, nullptr);
    gWakeFd = -1;
    close(readFd_);
    close(writeFd_);
  }

  bool ready() const { return readFd_ >= 0; }
  int wakeFd() const { return readFd_; }
  // The signal mask to wait with: as before the program, with SIGWINCH let through.
  const sigset_t& waitMask() const { return waitMask_; }

  // After newterm, so these handlers replace the ones ncurses put in.
  void install() {
    gStopSignal = 0;
    gWakeFd = writeFd_;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a signal ends the ppoll it interrupts
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
      // A signal ignored from the start (nohup) stays ignored.
      if (savedStop_[i].sa_handler != SIG_IGN) sigaction(kStopSignals[i], &action, nullptr);
    }
    sigset_t winch;
    sigemptyset(&winch);
    sigaddset(&winch, SIGWINCH);
    sigprocmask(SIG_BLOCK, &winch, nullptr);
    waitMask_ = savedMask_;
    sigdelset(&waitMask_, SIGWINCH);
  }

  // Empties the pipe; throws when a stop signal has come.
  void check() const {
    char buffer[64];
    while (read(readFd_, buffer, sizeof buffer) > 0) {
    }
    if (const int sig = gStopSignal; sig != 0) throw RunStop{RunStop::Why::Signal, sig, ""};
  }

 private:
  int readFd_ = -1;
  int writeFd_ = -1;
  std::array<struct sigaction, kStopSignals.size()> savedStop_{};
  std::array<struct sigaction, kCursesSignals.size()> savedCurses_{};
  sigset_t savedMask_{};
  sigset_t waitMask_{};
};

// The only code that ends curses: exactly once, however the program leaves.
class CursesSession {
 public:
  explicit CursesSession(SCREEN* screen) : screen_(screen) {}
  CursesSession(const CursesSession&) = delete;
  CursesSession& operator=(const CursesSession&) = delete;
  ~CursesSession() {
    endwin();
    delscreen(screen_);
  }

 private:
  SCREEN* screen_;
};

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

chtype lineGlyphChar(term::LineGlyph glyph, char ascii) {
  using term::LineGlyph;
  switch (glyph) {
    case LineGlyph::VLine:
      return ACS_VLINE;
    case LineGlyph::HLine:
      return ACS_HLINE;
    case LineGlyph::ULCorner:
      return ACS_ULCORNER;
    case LineGlyph::URCorner:
      return ACS_URCORNER;
    case LineGlyph::LLCorner:
      return ACS_LLCORNER;
    case LineGlyph::LRCorner:
      return ACS_LRCORNER;
    case LineGlyph::LTee:
      return ACS_LTEE;
    case LineGlyph::RTee:
      return ACS_RTEE;
    case LineGlyph::TTee:
      return ACS_TTEE;
    case LineGlyph::BTee:
      return ACS_BTEE;
    case LineGlyph::Plus:
      return ACS_PLUS;
    case LineGlyph::Block:
      return ACS_BLOCK;
    case LineGlyph::Checker:
      return ACS_CKBOARD;
    case LineGlyph::UArrow:
      return ACS_UARROW;
    case LineGlyph::DArrow:
      return ACS_DARROW;
    case LineGlyph::LArrow:
      return ACS_LARROW;
    case LineGlyph::RArrow:
      return ACS_RARROW;
    case LineGlyph::Diamond:
      return ACS_DIAMOND;
    case LineGlyph::Bullet:
      return ACS_BULLET;
    case LineGlyph::Degree:
      return ACS_DEGREE;
    case LineGlyph::PlusMinus:
      return ACS_PLMINUS;
    case LineGlyph::LessEqual:
      return ACS_LEQUAL;
    case LineGlyph::GreaterEqual:
      return ACS_GEQUAL;
    case LineGlyph::Pi:
      return ACS_PI;
    case LineGlyph::Sterling:
      return ACS_STERLING;
    case LineGlyph::None:
      break;
  }
  return static_cast<unsigned char>(ascii);
}

}  // namespace

struct TerminalBackend::Impl {
  // Declared first so it is destroyed last: the handlers return only once curses has ended.
  StopSignals signals;
  std::unique_ptr<CursesSession> curses;

  ToneMode tones = ToneMode::Auto;
  std::unique_ptr<AlsaTones> sound;  // with --tones=auto: pitched tones where a device opens
  TerminalTraits traits;
  term::ColorPlan colorPlan;
  std::array<wchar_t, 256> wideGlyph{};
  std::array<chtype, 256> narrowGlyph{};

  // Sends the frames itself where the terminal allows it: far fewer bytes than ncurses' own.
  std::unique_ptr<term::FrameEncoder> encoder;
  Screen wanted;  // the last screen presented
  Screen shown;   // what the terminal shows of it
  bool repaintAll = true;
  bool tooSmall = false;
  std::deque<std::string> keys;
  int emptyWakes = 0;
  Clock::duration heldTooSmall{};  // time spent at the too-small notice; no game time passes

  void setUpGlyphs();
  void setUpColors();
  void drawCell(int row, int column, const Cell& cell);
  void flush();
  void handOver();
  void showTooSmall(int rows, int columns);
  void onResize();
  bool drain();
  void waitForInput(const Clock::time_point* deadline);
  void holdWhileTooSmall();
};

void TerminalBackend::Impl::setUpGlyphs() {
  for (int pc = 0; pc < 256; ++pc) {
    const auto code = static_cast<std::uint8_t>(pc);
    const term::NarrowGlyph narrow = term::narrowGlyph(code);
    narrowGlyph[pc] = lineGlyphChar(narrow.line, narrow.ascii);
    auto wide = static_cast<wchar_t>(term::cp437ToUnicode(code));
    // A character the locale cannot show in one column would shift the rest of the row.
    if (wcwidth(wide) != 1) wide = static_cast<wchar_t>(narrow.ascii);
    wideGlyph[pc] = wide;
  }
}

void TerminalBackend::Impl::setUpColors() {
  const bool colours = has_colors() && start_color() == OK;
  colorPlan = term::colorPlanFor(colours, colours ? COLORS : 0, colours ? COLOR_PAIRS : 0);
  for (const term::PairColors& pair : term::colorPairs(colorPlan)) {
    init_pair(static_cast<short>(pair.number), static_cast<short>(pair.fg),
              static_cast<short>(pair.bg));
  }
  switch (colorPlan.depth) {
    case term::ColorDepth::Sixteen:
      traits.colors = 16;
      break;
    case term::ColorDepth::Eight:
      traits.colors = 8;
      break;
    case term::ColorDepth::Mono:
      traits.colors = 0;
      break;
  }
}

void TerminalBackend::Impl::drawCell(int row, int column, const Cell& cell) {
  const term::CellLook look = term::cellLook(cell.fg % 32, cell.bg % 8, colorPlan);
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  if (traits.unicode) {
    const wchar_t text[2] = {wideGlyph[cell.ch], L'\0'};
    cchar_t glyph;
    setcchar(&glyph, text, attributes, static_cast<short>(look.pair), nullptr);
    mvadd_wch(row - 1, column - 1, &glyph);  // ERR in the last cell only means "no room to advance"
  } else {
    mvaddch(row - 1, column - 1, narrowGlyph[cell.ch] | attributes | COLOR_PAIR(look.pair));
  }
}

void TerminalBackend::Impl::flush() {
  if (tooSmall) return;
  if (!repaintAll && wanted == shown) return;
  if (encoder) {
    writeToTerminal(repaintAll ? encoder->repaint(wanted) : encoder->update(shown, wanted));
    shown = wanted;
    repaintAll = false;
    return;
  }
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenColumns; ++c) {
      const Cell& cell = wanted.at(r, c);
      if (repaintAll || !(cell == shown.at(r, c))) drawCell(r, c, cell);
    }
  }
  shown = wanted;
  repaintAll = false;
  refresh();
}

// Gives the terminal back to ncurses as it last left it: attributes off, the normal character
// set, and the cursor where ncurses believes it is.
void TerminalBackend::Impl::handOver() {
  int row = 0;
  int column = 0;
  getyx(curscr, row, column);
  writeToTerminal(encoder->release() + encoder->cursorTo(row, column));
}

void TerminalBackend::Impl::showTooSmall(int rows, int columns) {
  if (encoder) {
    // ncurses draws the notice on a screen it clears first, whatever the encoder left there.
    handOver();
    clearok(curscr, TRUE);
  }
  attrset(A_NORMAL);
  erase();
  for (const term::PlacedLine& line : term::tooSmallNotice(columns, rows)) {
    mvaddnstr(line.row, line.column, line.text.c_str(), columns - line.column);
  }
  refresh();
}

void TerminalBackend::Impl::onResize() {
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (!term::windowFits(columns, rows)) {
    tooSmall = true;
    showTooSmall(rows, columns);
    return;
  }
  // Large enough (again): the whole grid is shown anew from the last screen presented.
  tooSmall = false;
  repaintAll = true;
  if (encoder) {
    // ncurses must not redraw its own (empty) window over the frame at the next getch.
    wnoutrefresh(stdscr);
  } else {
    erase();
    clearok(curscr, TRUE);
  }
  flush();
}

// Moves every key ncurses has into the queue; true when anything at all came.
bool TerminalBackend::Impl::drain() {
  bool any = false;
  for (;;) {
    const int ch = getch();
    if (ch == ERR) break;
    any = true;
    if (ch == KEY_RESIZE) {
      onResize();
      continue;
    }
    std::optional<std::string> k;
    if (ch >= 0 && ch <= 255) {
      k = term::keyForByte(static_cast<unsigned char>(ch));
    } else if (const char* name = keyname(ch)) {
      k = term::keyForCursesName(name);
    }
    if (!k) continue;
    if (tooSmall) {
      // Only Esc means something at the too-small notice.
      if (*k == key::kEscKey) throw RunStop{RunStop::Why::QuitWhileTooSmall, 0, ""};
      continue;
    }
    keys.push_back(std::move(*k));
  }
  return any;
}

// Blocks until input, a signal, a resize or the deadline (none: no deadline), then collects
// whatever came.
void TerminalBackend::Impl::waitForInput(const Clock::time_point* deadline) {
  timespec timeout{};
  if (deadline) {
    const auto left = std::max(Clock::duration::zero(), *deadline - Clock::now());
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(left);
    timeout.tv_sec = static_cast<time_t>(whole.count());
    timeout.tv_nsec = static_cast<long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(left - whole).count());
  }
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {signals.wakeFd(), POLLIN, 0}};
  const int ready = ppoll(fds, 2, deadline ? &timeout : nullptr, &signals.waitMask());
  if (ready < 0) {
    if (errno != EINTR) throw terminalLost();
    signals.check();
    drain();  // a resize shows up as KEY_RESIZE
    return;
  }
  if (fds[1].revents != 0) signals.check();
  if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw terminalLost();
  if ((fds[0].revents & POLLIN) != 0) {
    if (drain()) {
      emptyWakes = 0;
    } else if (++emptyWakes >= kEmptyWakesForLoss) {
      throw terminalLost();
    }
  }
}

void TerminalBackend::Impl::holdWhileTooSmall() {
  if (!tooSmall) return;
  const auto start = Clock::now();
  while (tooSmall) waitForInput(nullptr);
  heldTooSmall += Clock::now() - start;
}

std::unique_ptr<TerminalBackend> TerminalBackend::open(ToneMode tones, std::string& error) {
  if (!isatty(STDIN_FILENO)) {
    error = "standard input is not a terminal";
    return nullptr;
  }
  if (!isatty(STDOUT_FILENO)) {
    error = "standard output is not a terminal";
    return nullptr;
  }
  const char* termName = std::getenv("TERM");
  if (termName == nullptr || *termName == '\0') {
    error = "TERM is not set, so the terminal type is unknown";
    return nullptr;
  }
  if (std::string problem = terminalTypeProblem(termName); !problem.empty()) {
    error = problem;
    return nullptr;
  }

  auto impl = std::make_unique<Impl>();
  if (!impl->signals.ready()) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  impl->tones = tones;
  if (tones == ToneMode::Auto) impl->sound = AlsaTones::start();
  std::setlocale(LC_ALL, "");
  impl->traits.unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    error = std::string("cannot open the terminal \"") + termName + "\"";
    return nullptr;
  }
  impl->curses = std::make_unique<CursesSession>(screen);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
  impl->traits.escapeDelayMs = get_escdelay();
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  typeahead(-1);  // never cut a frame short because a key is waiting
  leaveok(stdscr, TRUE);
  curs_set(0);
  for (const ExtraKey& extra : kExtraKeys) define_key(extra.sequence, extra.code);
  impl->setUpColors();
  impl->setUpGlyphs();
  impl->encoder = makeFrameEncoder(impl->traits.unicode, impl->colorPlan, impl->wideGlyph);
  if (impl->encoder) {
    refresh();  // ncurses' own start (alternate screen, cleared) reaches the terminal first
    writeToTerminal(lineDrawingSetUp());
  }
  impl->signals.install();

  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  if (!term::windowFits(columns, rows)) {
    impl->tooSmall = true;
    impl->showTooSmall(rows, columns);
  }
  return std::unique_ptr<TerminalBackend>(new TerminalBackend(std::move(impl)));
}

TerminalBackend::TerminalBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TerminalBackend::~TerminalBackend() {
  if (impl_->encoder && impl_->curses) {
    impl_->handOver();  // so that endwin leaves the terminal right
  }
}

TerminalTraits TerminalBackend::traits() const {
  return impl_->traits;
}

void TerminalBackend::present(const Screen& screen) {
  impl_->wanted = screen;
  impl_->flush();
}

std::optional<std::string> TerminalBackend::takeKey() {
  impl_->signals.check();
  impl_->drain();
  if (impl_->keys.empty()) return std::nullopt;
  std::string k = std::move(impl_->keys.front());
  impl_->keys.pop_front();
  return k;
}

void TerminalBackend::sleep(double seconds, bool stopOnKey, double /*requested*/) {
  Impl& im = *impl_;
  im.signals.check();
  im.drain();
  im.holdWhileTooSmall();
  const auto length = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(std::min(seconds, kLongestSleepSeconds)));
  const auto deadline = Clock::now() + length;
  const auto heldBefore = im.heldTooSmall;
  for (;;) {
    if (stopOnKey && !im.keys.empty()) return;
    // Time at the too-small notice does not count: the game's time stood still there.
    const auto end = deadline + (im.heldTooSmall - heldBefore);
    if (Clock::now() >= end) return;
    im.waitForInput(&end);
    im.holdWhileTooSmall();
  }
}

void TerminalBackend::waitForKey() {
  Impl& im = *impl_;
  im.signals.check();
  im.drain();
  im.holdWhileTooSmall();
  while (im.keys.empty()) {
    im.waitForInput(nullptr);
    im.holdWhileTooSmall();
  }
}

void TerminalBackend::tone(int freqHz, int ticks) {
  if (impl_->tones == ToneMode::Off) return;
  // The bell also stands in while the device is still opening.
  if (impl_->sound && impl_->sound->play(freqHz, ticks)) return;
  beep();
}

double TerminalBackend::secondsSinceMidnight() {
  using std::chrono::system_clock;
  const system_clock::time_point now = system_clock::now();
  const std::time_t whole = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  double fraction = std::chrono::duration<double>(now - system_clock::from_time_t(whole)).count();
  if (fraction < 0 || fraction >= 1) fraction = 0;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace telva
