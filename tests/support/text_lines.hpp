#pragma once
// The text game's console for tests: the messages it says, kept with their fields; the game's
// pauses added up on a virtual clock; lines to read from a script, then from a policy.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "text/text_player.hpp"

namespace telva::testing {

struct SaidMessage {
  std::string type;
  std::string text;
  std::string json;  // the whole message as the JSON game writes it
};

class ScriptedLines final : public TextOut, public LineSource {
 public:
  // Answers the latest "ask" once the script has run out; none ends the input.
  using Policy = std::function<std::optional<std::string>(const ScriptedLines&)>;

  explicit ScriptedLines(std::vector<std::string> script = {}, Policy policy = {})
      : script_(script.begin(), script.end()), policy_(std::move(policy)) {}

  void say(const Message& m) override {
    said.push_back({std::string(m.type), m.text, formatMessage(m, TextForm::Json)});
  }
  void pause(double seconds) override {
    pausedSeconds += seconds;
    if (++pauses == stopAtPause) stopped_ = true;
  }
  // The first `linesTypedInPauses` pauses that a typed line ends are ended at once by one.
  void pauseForLine(double seconds) override {
    ++pausesForLine;
    if (linesTypedInPauses > 0) {
      --linesTypedInPauses;
      return;
    }
    pause(seconds);
  }
  void tone() override { ++tones; }
  std::optional<std::string> readLine() override {
    ++linesRead;
    std::optional<std::string> line;
    if (!script_.empty()) {
      line = script_.front();
      script_.pop_front();
    } else if (!stopped_ && policy_) {
      line = policy_(*this);
    }
    if (line) typed_.push_back({*line, said.size()});
    return line;
  }
  // Every line read, in order.
  std::vector<std::string> linesTyped() const {
    std::vector<std::string> out;
    for (const auto& t : typed_) out.push_back(t.line);
    return out;
  }
  // How many lines were read while at most `saidCount` messages had been said.
  std::size_t linesReadBefore(std::size_t saidCount) const {
    std::size_t n = 0;
    while (n < typed_.size() && typed_[n].saidBefore <= saidCount) ++n;
    return n;
  }
  bool stopped() const override { return stopped_; }

  // The latest message of that type, or null.
  const SaidMessage* last(const std::string& type) const {
    for (auto it = said.rbegin(); it != said.rend(); ++it)
      if (it->type == type) return &*it;
    return nullptr;
  }
  // The texts said, a line each.
  std::string transcript() const {
    std::string out;
    for (const SaidMessage& m : said) out += m.text + "\n";
    return out;
  }

  std::vector<SaidMessage> said;
  double pausedSeconds = 0;
  int tones = 0;
  int linesRead = 0;
  int pausesForLine = 0;
  int linesTypedInPauses = 0;
  int pauses = 0;
  // A signal that ends the run comes during this pause (1: the first); the lines end with it.
  int stopAtPause = 0;

 private:
  struct Typed {
    std::string line;
    std::size_t saidBefore;  // the messages said when it was read
  };
  std::vector<Typed> typed_;
  std::deque<std::string> script_;
  Policy policy_;
  bool stopped_ = false;
};

// The words of a JSON list field of a message: "legal":["1","draw"] gives 1 and draw. Enough for
// the game's own messages, whose words hold no quotes.
std::vector<std::string> jsonList(const std::string& json, const std::string& key);

// A file of the source tree by its path from the top.
std::string sourceFile(const std::string& relative);

// The bot's play in lines: the first card the game takes, else draw, then pass; at "What
// color?" the colour it holds most of; `games` games, then no.
ScriptedLines::Policy firstCardPolicy(int games);

}  // namespace telva::testing
