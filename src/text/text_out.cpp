/*
 * Builds JSON by appending text. Each JsonFields call leaves a finished member with its comma, and
 * formatMessage puts them between the type and the text; as the text closes the object, no comma
 * is left hanging.
 */
#include "text/text_out.hpp"


namespace telva {

std::string jsonString(std::string_view value) {
  std::string out = "\"";
  for (const char c : value) {
    // Plain char may be signed: without the cast, UTF-8 bytes from 0x80 up could be negative, pass
    // as below 0x20 and be escaped.
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20 || u == 0x7f) {
      // \u00XX, in lower-case hex (formatted by hand: the page carries no printf).
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;  // UTF-8 passes as it is
    }
  }
  out += '"';
  return out;
}

void JsonFields::key(std::string_view key) {
  members_ += jsonString(key);
  members_ += ':';
}

JsonFields& JsonFields::text(std::string_view k, std::string_view value) {
  key(k);
  members_ += jsonString(value);
  members_ += ',';
  return *this;
}

JsonFields& JsonFields::number(std::string_view k, long long value) {
  key(k);
  members_ += std::to_string(value);
  members_ += ',';
  return *this;
}

JsonFields& JsonFields::boolean(std::string_view k, bool value) {
  key(k);
  members_ += value ? "true," : "false,";
  return *this;
}

JsonFields& JsonFields::texts(std::string_view k, const std::vector<std::string>& values) {
  key(k);
  members_ += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) members_ += ',';
    members_ += jsonString(values[i]);
  }
  members_ += "],";
  return *this;
}

// The plain form drops type, fields and tapText; `taps` appears only when there are such words.
std::string formatMessage(const Message& message, TextForm form) {
  if (form == TextForm::Plain) return message.text;
  std::string line = "{\"type\":";
  line += jsonString(message.type);
  line += ',';
  line += message.fields.members();
  if (!message.tapText.empty()) {
    line += "\"taps\":";
    line += jsonString(message.tapText);
    line += ',';
  }
  line += "\"text\":";
  line += jsonString(message.text);
  line += '}';
  return line;
}

}  // namespace telva
