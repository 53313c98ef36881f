#pragma once
// The player at a line-based console, as a player of the hand: its choose() says the table and
// the question, reads command lines until one it takes, and returns the action; a refused line is
// answered with what the question takes, and nothing changes. Help, the cheat display and the
// prompt beeps are answered on the spot, as on the board.

#include <functional>
#include <optional>
#include <string>

#include "rules/player.hpp"
#include "text/commands.hpp"
#include "text/narration.hpp"
#include "text/text_out.hpp"

namespace telva {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its end; none at the end of input.
  virtual std::optional<std::string> readLine() = 0;
  // The run was asked to end (a signal): no game is dealt after that.
  virtual bool stopped() const { return false; }
};

// Off again at the start of every game, as on the board.
struct TextSettings {
  bool sound = false;
  CheatShown cheat = CheatShown::Off;
};

class TextPlayer final : public Player {
 public:
  // `settingsChanged` is told each time c or s changes the settings.
  TextPlayer(TextOut& out, LineSource& in, TextSettings& settings,
             std::function<void()> settingsChanged = {})
      : out_(out), in_(in), settings_(settings), settingsChanged_(std::move(settingsChanged)) {}
  std::string_view name() const override { return "text"; }
  Decision choose(const TableView& view) override;
  // The cheat display shows the computer's cards from the view.
  bool mayCheat() const override { return true; }

 private:
  Decision turn(const TableView& view);
  Decision colour();
  void sayTable(const TableView& view);
  void toggleCheat(const TableView& view);
  void toggleSound();
  TextOut& out_;
  LineSource& in_;
  TextSettings& settings_;
  std::function<void()> settingsChanged_;
};

// Says each message in turn.
void sayAll(TextOut& out, const std::vector<Message>& messages);
// A line the question does not take, or an action the rules refuse: said, and nothing changes.
void refuse(TextOut& out, const std::string& text);

}  // namespace telva
