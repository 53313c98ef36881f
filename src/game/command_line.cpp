#include "game/command_line.hpp"

#include <cctype>

#include "console/no_color.hpp"

namespace telva {

namespace {

constexpr std::size_t kWidth = 80;
constexpr std::string_view kUsageIndent = "             ";  // under "Usage: telva "
constexpr std::size_t kLabelWidth = 11;                     // the column the help starts in, less 2

// "[F] [--seed N] ..." wrapped to the window's width under "Usage: telva ".
std::string synopsis() {
  std::string out = "Usage: telva [F]";
  std::size_t lineStart = 0;
  for (const OptionEntry& option : optionTable()) {
    if (!option.onCommandLine) continue;
    std::string item = "[";
    item += option.synopsis;
    item += ']';
    // A line of the full width would wrap on some terminals: one column to spare.
    if (out.size() - lineStart + 1 + item.size() >= kWidth) {
      out += "\n";
      lineStart = out.size();
      out += std::string(kUsageIndent) + item;
    } else {
      out += " " + item;
    }
  }
  return out + "\n";
}

// "  --seed N   deal from ...": the label, and the help lines in a column of their own; a label
// too long for its column stands on a line of its own.
std::string optionLines(const OptionEntry& option) {
  // (Appended piece by piece: GCC 12's -Wrestrict misreads a literal added before a temporary
  // string.)
  std::string out = "  ";
  out += option.label;
  if (option.label.size() >= kLabelWidth) {
    out += '\n';
    out.append(kLabelWidth + 2, ' ');
  } else {
    out.append(kLabelWidth - option.label.size(), ' ');
  }
  for (const char c : option.help) {
    out += c;
    if (c == '\n') out.append(kLabelWidth + 2, ' ');
  }
  return out + "\n";
}

}  // namespace

std::string commandLineError(const OptionEntry& option) {
  if (option.flag) return "telva: --" + std::string(option.name) + " takes no value";
  return "telva: --" + std::string(option.name) + " " + std::string(option.takes) +
         ", for example --" + std::string(option.name) + (option.spaced ? " " : "=") +
         std::string(option.example);
}

std::string unknownOptionError(std::string_view word) {
  return "telva: there is no option " + std::string(word.substr(0, word.find('='))) +
         " (telva --help lists them)";
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  Options& o = result.options;
  std::string rest;  // what is left once the options are taken out
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The short forms people try first.
    if (a == "-h") {
      o.showHelp = true;
      continue;
    }
    if (a == "-V") {
      o.showVersion = true;
      continue;
    }
    if (a.empty() || a[0] != '-') {
      if (!rest.empty()) rest += ' ';
      rest += a;
      continue;
    }
    // Any other word that starts with a dash is a mistyped option: played on, it would give
    // another game than the one asked for without a word.
    const std::size_t eq = a.find('=');
    const OptionEntry* option =
        a.rfind("--", 0) == 0 ? findOption(std::string_view(a).substr(2, eq - 2)) : nullptr;
    if (option == nullptr || !option->onCommandLine) {
      result.error = unknownOptionError(a);
      return result;
    }
    std::optional<std::string> value;
    if (eq != std::string::npos) {
      value = a.substr(eq + 1);
    } else if (!option->flag && !option->valueOptional && i + 1 < args.size()) {
      value = args[++i];
    }
    const bool needsValue = !option->flag && !option->valueOptional;
    // "--help=foo" is as mistyped as "--seed=foo": a flag given a value is refused, not obeyed.
    if ((option->flag && value) || !option->apply(o, value.value_or("")) ||
        (needsValue && !value)) {
      result.error = commandLineError(*option);
      return result;
    }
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
  std::string text = "telva " TELVA_VERSION
                     " - a card game for one player against the computer\n"
                     "\n";
  text += synopsis();
  text +=
      "\n"
      "Match the card in play by color or value; the first to empty a hand scores the\n"
      "points left in the other. Needs a terminal of at least 80 x 24, in color\n"
      "unless the marks are on.\n"
      "\n"
      "Keys at your turn:\n"
      "  arrows   move the card cursor        Enter  play the card under it\n"
      "  End      draw a card, again to pass  S      prompt beeps on/off\n"
      "  C        cheat display               ? or / help page\n"
      "  Esc      quit\n"
      "\n"
      "Options:\n"
      "  F          (a word starting with F) fast start: short title, no key legend\n";
  for (const OptionEntry& option : optionTable())
    if (option.onCommandLine) text += optionLines(option);
  return text;
}

}  // namespace telva
