// The terminal back end: shows the screen model with ncursesw, reads keys, sleeps and beeps (a
// pitched tone where a sound device opens, else the bell). This part sets the terminal up,
// restores it, and stops and resumes with the program (Ctrl-Z, fg).
#include <langinfo.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "terminal/ncurses_backend_impl.hpp"

namespace telva {

namespace {

constexpr int kEscapeDelayMs = 50;
// A longer sleep is cut here; it keeps the clock arithmetic far from overflow.
constexpr double kLongestSleepSeconds = 1e7;
// How long the first tone waits for the sound device to open; past that the bell stands in for
// it. Without a card ALSA says so in a few milliseconds.
constexpr std::chrono::milliseconds kLongestFirstOpen{100};

}  // namespace

CursesSession::~CursesSession() {
  term::releaseHeldOutputOnStop(false);  // endwin puts the settings back: none changed after
  endwin();
  writeToTerminal(closing_);
  delscreen(screen_);
}

namespace {

// The categories of the locale the program and ncurses read: characters (UTF-8, widths), system
// messages, numbers and times.
constexpr int kReadCategories[] = {LC_CTYPE, LC_NUMERIC, LC_TIME, LC_MESSAGES};

// The environment's locale, as setlocale(LC_ALL, "") takes it. Where one name stands for every
// category (LC_ALL, or LANG and no LC_ variable), only the categories read are loaded, each
// from files of its own, which is most of the work; if one of them fails, all stay "C", as they
// would.
void takeLocale() {
  const char* all = std::getenv("LC_ALL");
  bool oneName = all != nullptr && *all != '\0';
  if (!oneName) {
    oneName = true;
    for (const char* variable : {"LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                                 "LC_MESSAGES", "LC_PAPER", "LC_NAME", "LC_ADDRESS",
                                 "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"}) {
      const char* value = std::getenv(variable);
      if (value != nullptr && *value != '\0') oneName = false;
    }
  }
  if (!oneName) {
    std::setlocale(LC_ALL, "");
    return;
  }
  for (int category : kReadCategories) {
    if (std::setlocale(category, "") == nullptr) {
      for (int back : kReadCategories) std::setlocale(back, "C");
      return;
    }
  }
}

// Why the program cannot play on this standard input and output and TERM, or empty; the name
// TERM gives otherwise (its description is read when the terminal is opened).
std::string terminalProblem(std::string& name) {
  if (!isatty(STDIN_FILENO))
    return "standard input is not a terminal (telva --text plays in plain lines)";
  if (!isatty(STDOUT_FILENO))
    return "standard output is not a terminal (telva --text plays in plain lines)";
  const char* termName = std::getenv("TERM");
  if (termName == nullptr || *termName == '\0')
    return "TERM is not set, so the terminal type is unknown; try TERM=xterm-256color, or "
           "telva --text to play in plain lines";
  name = termName;
  return "";
}

// ncurses on the terminal TERM names, its description read once: where there is none, on a
// stand-in for it or not at all (`choice.problem` says why). A description that cannot place the
// cursor is let go again, the terminal's settings put back, before anything reaches it.
SCREEN* openCurses(const std::string& name, const termios& startSettings, TerminalChoice& choice) {
  choice = TerminalChoice{name, "", ""};
  SCREEN* screen = newterm(name.c_str(), stdout, stdin);
  if (screen == nullptr) {
    choice = chooseTerminalType(name);
    if (!choice.problem.empty()) return nullptr;
    screen = newterm(choice.type.c_str(), stdout, stdin);
  } else if (!describesCursorMoves()) {
    delscreen(screen);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &startSettings);
    choice.problem = term::cannotMoveCursorText(name);
    return nullptr;
  }
  if (screen == nullptr) choice.problem = "cannot open the terminal \"" + choice.type + "\"";
  return screen;
}

// Keys as they are typed, unechoed (the keypad's mode is set with the keys, the cursor hidden once
// the colours are set up).
void setUpCursesModes() {
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  typeahead(-1);  // never cut a frame short because a key is waiting
  leaveok(stdscr, TRUE);
}

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open(ToneMode tones, bool mouse,
                                                       std::string& error) {
  std::string name;
  error = terminalProblem(name);
  if (!error.empty()) return nullptr;

  auto impl = std::make_unique<Impl>();
  if (!impl->signals.ready()) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  impl->tones = tones;
  takeLocale();
  impl->traits.unicode = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  impl->traits.escapeDelayMs = term::escapeDelayFrom(std::getenv("ESCDELAY"), kEscapeDelayMs);

  // The settings a crash puts back: curses changes them from here on.
  termios startSettings{};
  tcgetattr(STDIN_FILENO, &startSettings);

  // The window's size comes from the terminal, never from LINES or COLUMNS left in the
  // environment; only a giant window is handed over through them, at the largest size kept.
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
      (size.ws_row > term::kLargestRows || size.ws_col > term::kLargestColumns)) {
    setenv("LINES", std::to_string(term::cappedRows(size.ws_row)).c_str(), 1);
    setenv("COLUMNS", std::to_string(term::cappedColumns(size.ws_col)).c_str(), 1);
    use_env(TRUE);
    use_tioctl(FALSE);
  } else {
    use_env(FALSE);
    use_tioctl(TRUE);
  }
  TerminalChoice choice;
  SCREEN* screen = openCurses(name, startSettings, choice);
  if (screen == nullptr) {
    error = choice.problem;
    return nullptr;
  }
  impl->closingNote = choice.note;
  impl->mouse = mouse && reportsMouse();
  impl->curses = std::make_unique<CursesSession>(
      screen, std::string(impl->mouse ? kMouseOff : "") + closingScreen(),
      crashClosing(impl->mouse), startSettings);
  setUpCursesModes();
  impl->start();
  return std::unique_ptr<TerminalBackend>(new TerminalBackend(std::move(impl)));
}

namespace {

// What ncurses holds so far goes out (its start of the terminal, the colours start_color put
// back) and nothing more: a delay of no time writes out its buffer. Its first refresh would
// clear a screen the encoder's first frame clears again, comparing every cell of its windows
// (0.3 M instructions).
void sendHeldOutput() {
  delay_output(0);
}

}  // namespace

// Keys, colours, glyphs and frames set up, the cursor hidden, the mouse switched on, the signals
// caught and the window measured.
void TerminalBackend::Impl::start() {
  const bool keypadSet = setUpKeys();
  setUpColors();
  setUpGlyphs();
  encoder = makeFrameEncoder(traits.unicode, colorPlan, wideGlyph);
  if (encoder) {
    sendHeldOutput();
    if (!keypadSet) writeToTerminal(keypadModeCode());
    writeToTerminal(lineDrawingSetUp());
  } else {
    setUpPairs();  // ncurses draws the frames, its first refresh clearing the screen
    if (!keypadSet) keypad(stdscr, TRUE);
  }
  curs_set(0);
  if (mouse) {
    decoder.reportClicks(true);
    writeToTerminal(kMouseOn);
  }
  signals.install();
  term::releaseHeldOutputOnStop(true);
  if (!measureWindow()) showTooSmall();
}

// Ctrl-Z: the terminal as the program found it, the program stopped; on fg the terminal is set
// up again and the whole screen is shown anew. The game's clock runs on meanwhile.
void TerminalBackend::Impl::suspend() {
  {
    // Under a wrapper (a shell script) the wrapper stops first and the shell may take the
    // terminal back before this is done; a background process's terminal changes would then
    // stop it with SIGTTOU, and the fg meant for it would only reach the stop below.
    const term::SignalIgnored backgroundWrites(SIGTTOU);
    term::releaseHeldOutputOnStop(false);
    if (encoder) handOver();
    if (mouse) writeToTerminal(kMouseOff);
    endwin();
  }
  signals.stopHere();
  resume();
}

void TerminalBackend::Impl::resume() {
  reset_prog_mode();
  refresh();             // ncurses' own start again: its modes and the alternate screen
  keypad(stdscr, TRUE);  // which do not include the keypad's mode: endwin left it off
  term::releaseHeldOutputOnStop(true);
  if (encoder) writeToTerminal(lineDrawingSetUp());
  if (mouse) writeToTerminal(kMouseOn);
  repaintAll = true;
  fitWindow();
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

std::string TerminalBackend::closingNote() const {
  return impl_->closingNote;
}

void TerminalBackend::present(const Screen& screen) {
  impl_->wanted = screen;
  impl_->flush();
}

std::optional<Input> TerminalBackend::takeInput() {
  impl_->answerSignals();
  impl_->readInput();
  if (impl_->keys.empty()) return std::nullopt;
  const Input k = impl_->keys.front();
  impl_->keys.pop_front();
  return k;
}

void TerminalBackend::sleep(double seconds, bool stopOnKey, double /*requested*/) {
  Impl& im = *impl_;
  im.answerSignals();
  im.readInput();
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

void TerminalBackend::waitForInput() {
  Impl& im = *impl_;
  im.answerSignals();
  im.readInput();
  im.holdWhileTooSmall();
  while (im.keys.empty()) {
    im.waitForInput(nullptr);
    im.holdWhileTooSmall();
  }
}

void TerminalBackend::tone(int freqHz, int ticks) {
  Impl& im = *impl_;
  if (im.tones == ToneMode::Off) return;
  // The sound library and the device only once a tone is wanted: a run that plays none never
  // loads them.
  if (im.tones == ToneMode::Auto && !im.soundSought) {
    im.soundSought = true;
    im.sound = AlsaTones::start();
    if (im.sound) im.sound->waitUntilOpened(kLongestFirstOpen);
  }
  // The bell also stands in while the device is still opening.
  if (im.sound && im.sound->play(freqHz, ticks)) return;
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
