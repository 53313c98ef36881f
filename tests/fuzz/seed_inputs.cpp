#include "fuzz/seed_inputs.hpp"

#include <optional>
#include <string>

#include "console/scripted_backend.hpp"
#include "fuzz/fuzz_game.hpp"
#include "fuzz/key_stream.hpp"
#include "support/bot.hpp"

namespace telva::fuzz {

std::vector<std::uint8_t> botInput(int hands, double mischief, std::uint64_t botSeed) {
  ScriptedBackend backend;
  backend.keepFrames(false);
  backend.keepLog(false);
  Console con(backend);
  GameState state;
  testing::Bot bot(backend, state, hands, mischief, botSeed);
  std::vector<StreamKey> keys;
  backend.whenIdle([&]() -> std::optional<Input> {
    auto k = bot.nextKey();
    if (k) keys.push_back({*k, std::nullopt});
    return k;
  });
  Options options;
  options.seed = kFuzzSeed;
  runProgram(con, state, options);
  return encodeKeys(keys);
}

// Help, the toggles, the cursor all round, a draw and a pass, keys typed during the computer's
// move, escape fragments and finally Esc.
std::vector<std::uint8_t> keyTourInput() {
  std::vector<StreamKey> keys;
  auto add = [&](const Input& k, std::optional<double> delay = std::nullopt) {
    keys.push_back({k, delay});
  };
  for (const char k : {'?', 'x', '/', '\x1b', 'S', 's', 'C', 'c', 'C'}) add(Key(k));
  for (int i = 0; i < 8; ++i) add(key::kRight);
  for (int i = 0; i < 9; ++i) add(key::kLeft);
  // The unknown extended key is what a terminal gives for a sequence it cannot decode.
  for (const Key k : {key::kDown, key::kUp, key::extended(0), key::extended(0),
                      key::extended(key::kScanPageUp), Key('\x03')})
    add(k);
  add(key::kEnd);
  add(key::kRight, 0.5);
  add(key::kEnd);
  add(key::kEnterKey, 1.0);
  add(key::kEnterKey);
  add(key::kEnd, 2.0);
  add(key::kEscKey);
  return encodeKeys(keys);
}

// Every other cell of every row, and the row and column just off the screen: cards, the card in
// play, the prompts' words and all that means nothing, whatever the clicks before brought up.
std::vector<std::uint8_t> clickTourInput() {
  std::vector<StreamKey> keys;
  for (int row = 1; row <= kScreenRows + 1; ++row)
    for (int column = 1; column <= kScreenColumns + 1; column += 2)
      keys.push_back({Click{row, column}, std::nullopt});
  keys.push_back({key::kEscKey, std::nullopt});
  return encodeKeys(keys);
}

}  // namespace telva::fuzz
