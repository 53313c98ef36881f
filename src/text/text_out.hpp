#pragma once
// Where the text game's messages go. Every message is one sentence (or a few, on one line) for a
// person, with the same facts as fields for a program: the plain text game writes the sentence,
// the JSON one writes an object with both, the page's live region reads the sentence.

#include <string>
#include <string_view>
#include <vector>

namespace telva {

// A message's fields as JSON members, each written as it is added.
class JsonFields {
 public:
  JsonFields& text(std::string_view key, std::string_view value);
  JsonFields& number(std::string_view key, long long value);
  JsonFields& boolean(std::string_view key, bool value);
  JsonFields& texts(std::string_view key, const std::vector<std::string>& values);
  // `"key":value,` for each field so far; empty with none.
  const std::string& members() const { return members_; }

 private:
  void key(std::string_view key);
  std::string members_;
};

// `value` as a JSON string, quotes included.
std::string jsonString(std::string_view value);

// The line protocol's version, in the first message (doc/protocol.md). It goes up only with a
// change a client written for the last one could misread: a message or a field taken away or
// given another meaning, a command no longer taken. New messages, fields and commands leave it.
inline constexpr int kProtocolVersion = 1;

struct Message {
  std::string_view type;  // what kind of message: "play", "turn", "ask", ... (doc/protocol.md)
  std::string text;       // the sentence
  JsonFields fields = {};
  // For the page only: the sentence in the words of its touch layout. With one, the page reads
  // out whichever of the two fits the layout it shows (`taps` in the JSON).
  std::string tapText = {};
};

class TextOut {
 public:
  virtual ~TextOut() = default;
  virtual void say(const Message& message) = 0;
  // A pause of the game's, before any pace is applied.
  virtual void pause(double seconds) = 0;
  // A pause that a line typed meanwhile ends, as a key ends the board's title and legend: the
  // lines typed are dropped, as the board drops the keys typed before a turn, and answer nothing.
  // Where nobody types, a plain pause.
  virtual void pauseForLine(double seconds) { pause(seconds); }
  // One of the game's tones.
  virtual void tone() = 0;
};

// The sentence on its own line, or the whole message as one JSON object on its line.
enum class TextForm { Plain, Json };
std::string formatMessage(const Message& message, TextForm form);

}  // namespace telva
