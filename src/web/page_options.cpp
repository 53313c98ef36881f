#include "web/page_options.hpp"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace telva::web {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding: '+' is a blank and %XY a byte. Nothing for a broken escape.
std::optional<std::string> decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hexValue(text[i + 1]);
      const int low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// A value as the message shows it: short, and only printable ASCII.
std::string shown(const std::string& value) {
  std::string out;
  for (const char c : value.substr(0, 20)) out += (c >= ' ' && c <= '~') ? c : '?';
  return value.size() > 20 ? out + "..." : out;
}

// Digits and at most one decimal point: what a seed or a pace is written as in an address.
bool isPlainNumber(const std::string& value) {
  if (value.empty() || value.find_first_not_of("0123456789.") != std::string::npos) return false;
  return value.find('.') == value.rfind('.');
}

ParsedCommandLine failure(std::string message) {
  ParsedCommandLine result;
  result.error = "telva: " + std::move(message);
  return result;
}

// "seed, pace, fast, computer, marks, mouse and layout": the names an address may give.
std::string pageNames() {
  std::vector<std::string_view> names;
  for (const OptionEntry& option : optionTable())
    if (option.onPage) names.push_back(option.name);
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i)
    out += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + std::string(names[i]);
  return out;
}

// "marks takes auto, on or off, as in telva.html?marks=on, not "x"".
std::string malformed(const OptionEntry& option, const std::string& value) {
  std::string text = std::string(option.name) + " " + std::string(option.takes);
  if (!option.example.empty())
    text += ", as in telva.html?" + std::string(option.name) + "=" + std::string(option.example);
  return text + ", not \"" + shown(value) + "\"";
}

}  // namespace

ParsedCommandLine optionsFromQuery(std::string_view query) {
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  ParsedCommandLine result;
  std::set<std::string> seen;
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;  // "?seed=5&" and "??" are common slips, not settings
    const std::size_t eq = pair.find('=');
    const std::optional<std::string> name = decode(pair.substr(0, eq));
    if (!name) return failure("the page address has a broken %-escape in a setting's name");
    if (eq == std::string_view::npos) {
      return failure("the page address setting \"" + shown(*name) + "\" needs a value, as in " +
                     "telva.html?seed=42");
    }
    const std::optional<std::string> value = decode(pair.substr(eq + 1));
    if (!value) {
      return failure("the page address has a broken %-escape in the value of " + shown(*name));
    }
    if (!seen.insert(*name).second) {
      return failure("the page address gives " + shown(*name) + " more than once");
    }
    const OptionEntry* option = findOption(*name);
    if (option == nullptr || !option->onPage) {
      return failure("the page address has an unknown setting \"" + shown(*name) + "\"; it takes " +
                     pageNames());
    }
    if ((option->number && !isPlainNumber(*value)) || !option->apply(result.options, *value))
      return failure(malformed(*option, *value));
  }
  // A page always shows the sixteen colours, so auto leaves the marks off; on puts them on.
  result.options.marks =
      marksWanted(result.options.marks, 16, nullptr) ? MarksMode::On : MarksMode::Off;
  return result;
}

}  // namespace telva::web
