#include "game/command_line.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "console/no_color.hpp"

namespace telva {

namespace {

bool parseSeed(const std::string& text, std::uint64_t& out) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool parsePace(const std::string& text, double& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0 || v > 100) return false;
  out = v;
  return true;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  Options& o = result.options;
  std::string rest;  // what is left once the options are taken out
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h") {  // the short form people try first
      o.showHelp = true;
      continue;
    }
    if (a.rfind("--", 0) != 0) {
      if (!rest.empty()) rest += ' ';
      rest += a;
      continue;
    }
    std::string name = a;
    std::optional<std::string> value;
    if (auto eq = a.find('='); eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
    }
    auto takeValue = [&]() -> std::optional<std::string> {
      if (value) return value;
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    if (name == "--help") {
      o.showHelp = true;
    } else if (name == "--version") {
      o.showVersion = true;
    } else if (name == "--seed") {
      auto v = takeValue();
      std::uint64_t seed = 0;
      if (!v || !parseSeed(*v, seed)) {
        result.error = "telva: --seed needs a whole number from 0 up, for example --seed 42";
        return result;
      }
      o.seed = seed;
    } else if (name == "--pace") {
      auto v = takeValue();
      double pace = 1;
      if (!v || !parsePace(*v, pace)) {
        result.error = "telva: --pace needs a number from 0 to 100, for example --pace 0.5";
        return result;
      }
      o.pace = pace;
    } else if (name == "--tones") {
      auto v = takeValue();
      if (v && *v == "bell") {
        o.tones = ToneMode::Bell;
      } else if (v && *v == "off") {
        o.tones = ToneMode::Off;
      } else if (v && *v == "auto") {
        o.tones = ToneMode::Auto;
      } else {
        result.error = "telva: --tones takes auto, bell or off, for example --tones=bell";
        return result;
      }
    } else if (name == "--computer") {
      auto v = takeValue();
      if (v && *v == "classic") {
        o.computer = ComputerPlay::Classic;
      } else if (v && *v == "strong") {
        o.computer = ComputerPlay::Strong;
      } else {
        result.error = "telva: --computer takes classic or strong, for example --computer=strong";
        return result;
      }
    } else if (name == "--marks") {
      auto v = takeValue();
      if (v && *v == "auto") {
        o.marks = MarksMode::Auto;
      } else if (v && *v == "on") {
        o.marks = MarksMode::On;
      } else if (v && *v == "off") {
        o.marks = MarksMode::Off;
      } else {
        result.error = "telva: --marks takes auto, on or off, for example --marks=on";
        return result;
      }
    } else if (name == "--mouse") {
      auto v = takeValue();
      if (v && (*v == "on" || *v == "off")) {
        o.mouse = *v == "on";
      } else {
        result.error = "telva: --mouse takes on or off, for example --mouse=off";
        return result;
      }
    }
    // Any other --word is ignored, like any word that does not start with F.
  }
  std::size_t first = rest.find_first_not_of(' ');
  o.fastStart =
      first != std::string::npos && std::toupper(static_cast<unsigned char>(rest[first])) == 'F';
  return result;
}

bool marksWanted(MarksMode mode, int terminalColors, const char* noColor) {
  switch (mode) {
    case MarksMode::On:
      return true;
    case MarksMode::Off:
      return false;
    case MarksMode::Auto:
      break;
  }
  return terminalColors < 8 || term::noColorAsked(noColor);
}

std::string usageText() {
  return "telva " TELVA_VERSION
         " - a card game for one player against the computer\n"
         "\n"
         "Usage: telva [F] [--seed N] [--pace X] [--tones=auto|bell|off]\n"
         "             [--computer=classic|strong] [--marks=auto|on|off] [--mouse=on|off]\n"
         "             [--help] [--version]\n"
         "\n"
         "Match the card in play by colour or value; the first to empty a hand scores the\n"
         "points left in the other. Needs a terminal of at least 80 x 24, in colour unless\n"
         "the marks are on.\n"
         "\n"
         "Keys at your turn:\n"
         "  arrows   move the card cursor        Enter  play the card under it\n"
         "  End      draw a card, again to pass  S      prompt beeps on/off\n"
         "  C        cheat display               ? or / help page\n"
         "  Esc      quit\n"
         "\n"
         "Options:\n"
         "  F          (a word starting with F) fast start: short title, no key legend\n"
         "  --seed N   deal from seed N instead of the clock, to replay a run\n"
         "  --pace X   scale every pause by X, 0 to 100 (0 skips them, 0.5 is twice as fast)\n"
         "  --tones=M  auto: pitched tones when a sound device opens, else the bell;\n"
         "             bell: always the terminal bell; off: silent\n"
         "  --computer=P\n"
         "             classic (the default): the computer's fixed order of preference;\n"
         "             strong: it thinks ahead over what it can see of the table\n"
         "  --marks=M  the colour's letter (B G R Y) on every card: auto puts it on when\n"
         "             the terminal shows fewer than 8 colours or NO_COLOR is set\n"
         "  --mouse=M  on (the default): a click does what its key does, where the terminal\n"
         "             reports the mouse (select text with Shift); off: no mouse\n"
         "  -h, --help this text\n"
         "  --version  the version\n";
}

}  // namespace telva
