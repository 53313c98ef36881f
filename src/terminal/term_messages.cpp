#include "terminal/term_messages.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace telva::term {

namespace {

constexpr char kKeepTogether = '\x01';  // a blank that is no place to break a line

// "80 x 25" stays on one line.
std::string joinSizes(std::string text) {
  for (std::size_t at = text.find(" x "); at != std::string::npos; at = text.find(" x ", at + 1)) {
    const bool digitBefore = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]));
    const bool digitAfter =
        at + 3 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 3]));
    // wrap() breaks only at ' ', so with both blanks marked "80 x 24;" passes through it as one
    // word of 8.
    if (digitBefore && digitAfter) text[at] = text[at + 2] = kKeepTogether;
  }
  return text;
}

// Breaks a paragraph at blanks into lines of at most `width`; a word longer than that is cut.
std::vector<std::string> wrap(const std::string& paragraph, int width) {
  // At least 1: with a limit of 0 the cutting loop below would never shorten its word.
  const std::size_t limit = static_cast<std::size_t>(std::max(width, 1));
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < paragraph.size()) {
    std::size_t end = paragraph.find(' ', at);
    if (end == std::string::npos) end = paragraph.size();
    std::string word = paragraph.substr(at, end - at);
    at = end + 1;
    // The line so far goes out first, to keep the order. With a limit of 4, "abcdefghij" gives
    // "abcd" and "efgh", and "ij" starts the next line, where further words may join it.
    while (word.size() > limit) {
      if (!line.empty()) lines.push_back(std::move(line));
      line.clear();
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    if (line.empty()) {
      line = word;
    } else if (line.size() + 1 + word.size() <= limit) {
      line += ' ' + word;
    } else {
      lines.push_back(std::move(line));
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// The paragraphs wrapped to the width, with a blank line between them when `gaps`.
std::vector<std::string> wrapAll(const std::vector<std::string>& paragraphs, int columns,
                                 bool gaps) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : paragraphs) {
    if (gaps && !lines.empty()) lines.emplace_back();
    for (std::string& line : wrap(joinSizes(paragraph), columns)) {
      // The marks turn back into blanks only after wrapping, one byte for one, so the widths still
      // hold.
      std::replace(line.begin(), line.end(), kKeepTogether, ' ');
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

}  // namespace

bool windowFits(int columns, int rows) {
  return columns >= kNeededColumns && rows >= kNeededRows;
}

std::vector<std::string> tooSmallText(int columns, int rows) {
  return {"TELVA needs a window of at least " + std::to_string(kNeededColumns) + " x " +
              std::to_string(kNeededRows) + "; this one is " + std::to_string(columns) + " x " +
              std::to_string(rows) + ".",
          "Make the window larger, or press Esc to quit."};
}

std::vector<PlacedLine> tooSmallNotice(int columns, int rows, int namedColumns, int namedRows) {
  // The whole notice with a blank line between its parts, then without, then a short one for a
  // tiny window; the first that fits, else the short one cut at the bottom.
  const std::vector<std::string> shortText = {
      "TELVA needs " + std::to_string(kNeededColumns) + " x " + std::to_string(kNeededRows) +
          "; this is " + std::to_string(namedColumns) + " x " + std::to_string(namedRows) + ".",
      "Esc quits."};
  std::vector<std::string> lines;
  for (int attempt = 0; attempt < 3; ++attempt) {
    lines = attempt < 2 ? wrapAll(tooSmallText(namedColumns, namedRows), columns, attempt == 0)
                        : wrapAll(shortText, columns, false);
    if (static_cast<int>(lines.size()) <= rows) break;
  }
  const int count = static_cast<int>(lines.size());
  const int top = std::max(0, (rows - count) / 2);
  std::vector<PlacedLine> placed;
  for (int i = 0; i < count && top + i < rows; ++i) {
    const int length = static_cast<int>(lines[i].size());
    if (length == 0) continue;
    placed.push_back({top + i, std::max(0, (columns - length) / 2), std::move(lines[i])});
  }
  return placed;
}

std::string standInTerminal(const std::string& name,
                            const std::function<bool(const std::string&)>& described) {
  if (name.rfind("xterm", 0) != 0) return "";
  // The name itself is passed over, so "xterm-256color" can only fall back to "xterm".
  for (const char* standIn : {"xterm-256color", "xterm"})
    if (name != standIn && described(standIn)) return standIn;
  return "";
}

std::string standInNote(const std::string& name, const std::string& standIn) {
  std::string text = "the terminal type \"";
  text += name;
  text += "\" (TERM) has no description on this machine, so the game played as \"";
  text += standIn;
  text +=
      "\"; to use its own, install its terminfo entry (on Debian and Ubuntu: the package "
      "ncurses-term)";
  // At most 79 columns a line, the lines after the first under the first's text.
  const std::string prefix = "telva: ";
  std::string note;
  // The prefix takes 7 columns, which leaves 72 for the text.
  for (const std::string& line : wrap(text, 79 - static_cast<int>(prefix.size()))) {
    if (note.empty()) {
      note = prefix;
    } else {
      note += '\n';
      note.append(prefix.size(), ' ');
    }
    note += line;
  }
  return note;
}

std::string unknownTerminalText(const std::string& name) {
  return "the terminal type \"" + name +
         "\" (TERM) is unknown or cannot run a full-screen program; try TERM=xterm-256color, "
         "or telva --text to play in plain lines";
}

std::string cannotMoveCursorText(const std::string& name) {
  return "the terminal type \"" + name +
         "\" (TERM) cannot place the cursor; try TERM=xterm-256color, or telva --text to "
         "play in plain lines";
}

namespace {

// The note's cause when it ends with `ending`.
std::optional<std::string_view> causeOf(std::string_view note, std::string_view ending) {
  if (!note.ends_with(ending)) return std::nullopt;
  return note.substr(0, note.size() - ending.size());
}

}  // namespace

std::vector<std::string> joinedNotes(const std::vector<std::string>& notes) {
  // Each run's note paired with a record's note of its cause: the pair is said where its first
  // note stood, as one line.
  std::vector<std::string> said = notes;
  std::vector<bool> gone(notes.size(), false);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const auto cause = causeOf(notes[i], kRecordNotKept);
    for (std::size_t j = 0; cause && j < notes.size(); ++j) {
      if (gone[j] || causeOf(notes[j], kRunNotSaved) != cause) continue;
      said[std::min(i, j)] = std::string(*cause) + ", so neither the record nor the run is kept";
      gone[std::max(i, j)] = true;
      break;
    }
  }
  std::vector<std::string> joined;
  for (std::size_t i = 0; i < notes.size(); ++i)
    if (!gone[i]) joined.push_back(std::move(said[i]));
  return joined;
}

}  // namespace telva::term
