/*
 * Finds fields in the game's JSON messages by plain text search and answers its questions from
 * them. The policy keeps only its number of games between questions: the hand and the games played
 * are worked out anew from all the messages said so far.
 */
#include "support/text_lines.hpp"

#include <array>

namespace telva::testing {

std::vector<std::string> jsonList(const std::string& json, const std::string& key) {
  std::vector<std::string> words;
  const std::string start = "\"" + key + "\":[";
  std::size_t at = json.find(start);
  if (at == std::string::npos) return words;
  at += start.size();
  const std::size_t end = json.find(']', at);
  while (at < end) {
    const std::size_t open = json.find('"', at);
    // A quote past the closing bracket belongs to a later field and is not taken as a word.
    if (open == std::string::npos || open > end) break;
    const std::size_t close = json.find('"', open + 1);
    words.push_back(json.substr(open + 1, close - open - 1));
    at = close + 1;
  }
  return words;
}

namespace {

// The colour the hand holds most of, the hand being the last one said less the card played
// from it since.
std::string mostHeldColour(const ScriptedLines& lines) {
  std::vector<std::string> hand;
  std::size_t handAt = 0;
  for (std::size_t i = 0; i < lines.said.size(); ++i)
    if (lines.said[i].type == "hand") handAt = i;
  hand = jsonList(lines.said[handAt].json, "hand");
  // Replayed in the order said, since a slot counts in the hand as it stood at that play: slot 3
  // removes index 2, and the later cards move down one.
  for (std::size_t i = handAt; i < lines.said.size(); ++i) {
    const SaidMessage& m = lines.said[i];
    if (m.type == "draw" && m.json.find("\"side\":\"you\"") != std::string::npos &&
        m.json.find("\"card\":") != std::string::npos) {
      const std::size_t at = m.json.find("\"card\":\"") + 8;
      hand.push_back(m.json.substr(at, m.json.find('"', at) - at));
    }
    if (m.type == "play" && m.json.find("\"side\":\"you\"") != std::string::npos) {
      const std::size_t at = m.json.find("\"slot\":") + 7;
      hand.erase(hand.begin() + (std::stoi(m.json.substr(at)) - 1));
    }
  }
  constexpr std::array<const char*, 4> kColours = {"blue", "green", "red", "yellow"};
  std::array<int, 4> counts{};
  for (const std::string& card : hand)
    for (std::size_t k = 0; k < kColours.size(); ++k)
      if (card.rfind(kColours[k], 0) == 0) ++counts[k];
  // Only a higher count replaces the best, so two green and two red give green, and a hand with no
  // coloured card gives blue.
  std::size_t best = 0;
  for (std::size_t k = 1; k < counts.size(); ++k)
    if (counts[k] > counts[best]) best = k;
  return kColours[best];
}

}  // namespace

ScriptedLines::Policy firstCardPolicy(int games) {
  return [games](const ScriptedLines& lines) -> std::optional<std::string> {
    const SaidMessage* ask = lines.last("ask");
    if (ask == nullptr) return std::nullopt;
    const std::vector<std::string> legal = jsonList(ask->json, "legal");
    if (ask->json.find("\"question\":\"play_again\"") != std::string::npos) {
      int played = 0;
      // Each result message counts as a game: with games at 2, one result gives y and two give n.
      for (const SaidMessage& m : lines.said) played += m.type == "result";
      return played < games ? "y" : "n";
    }
    if (ask->json.find("\"question\":\"color\"") != std::string::npos) return mostHeldColour(lines);
    return legal.empty() ? std::nullopt : std::optional<std::string>(legal.front());
  };
}

}  // namespace telva::testing
