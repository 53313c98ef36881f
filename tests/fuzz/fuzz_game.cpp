/*
 * Plays a whole game from a string of bytes and reports what went wrong, if anything. The bytes
 * are decoded one key at a time and handed to the game through a scripted back end, whose
 * callbacks check the state and screen as keys are taken and when the game blocks at the turn
 * prompt. A failed check records its problem and throws RunStop to end the run; otherwise the way
 * the run ended is judged afterwards.
 */
#include "fuzz/fuzz_game.hpp"

#include <cstdio>
#include <optional>

#include "console/faults.hpp"
#include "console/scripted_backend.hpp"
#include "fuzz/invariants.hpp"
#include "fuzz/key_stream.hpp"

namespace telva::fuzz {

namespace {

// More screens shown than this without a key taken means the game runs on by itself.
constexpr long kMostPresentsWithoutKey = 100000;
const char* const kBrokenInvariant = "an invariant broke";

// The scripted back end with two more looks: every time the game blocks for a key, and a count of
// screens shown since the last key.
class WatchedBackend : public ScriptedBackend {
 public:
  // Runs before the wait itself and may throw to end the run.
  std::function<void()> onBlock;

  void keyTaken() { presentsSinceKey_ = 0; }

  void present(const Screen& screen) override {
    ScriptedBackend::present(screen);
    if (++presentsSinceKey_ > kMostPresentsWithoutKey)
      throw RunStop{RunStop::Why::ScriptEnded, 0, "the game ran on without asking for a key"};
  }
  void waitForInput() override {
    if (onBlock) onBlock();
    ScriptedBackend::waitForInput();
  }

 private:
  long presentsSinceKey_ = 0;
};

// The letter in either case.
bool isLetter(const Input& k, char lower) {
  return k == Key(lower) || k == Key(static_cast<char>(lower - 'a' + 'A'));
}

}  // namespace

FuzzResult fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzResult result;
  WatchedBackend backend;
  backend.keepFrames(false);
  backend.keepLog(false);
  Console con(backend);
  GameState state;
  KeyStream stream(data, size);
  // A key read from the stream but not yet handed over. Both callbacks below draw on it, so
  // whichever delivers it must reset it, or the key would be typed twice.
  std::optional<StreamKey> pending;
  Input lastKey;

  auto fail = [&](const std::string& problem) {
    // Stored before the throw, because the RunStop carries only a fixed text.
    result.problem = problem;
    throw RunStop{RunStop::Why::ScriptEnded, 0, kBrokenInvariant};
  };
  auto nextPending = [&] {
    if (!pending) pending = stream.next();
  };

  backend.onInputTaken([&](const Input& k) {
    ++result.keys;
    lastKey = k;
    backend.keyTaken();
    // The new key has not been acted on yet, so this judges what the earlier ones left behind.
    if (std::string p = checkAfterKey(state, con.screen()); !p.empty()) fail(p);
    // A key with a delay is typed while the game is still busy with this one.
    nextPending();
    if (pending && pending->delay && backend.keysLeft() == 0) {
      // With 2.0 s elapsed and a delay of 0.5 the key arrives at 2.5 s. A key that reaches the
      // idle callback instead is given at once, its delay unused.
      backend.pressAt(backend.elapsed() + *pending->delay, pending->key);
      pending.reset();
    }
  });
  backend.onBlock = [&] {
    if (atTurnPrompt(backend.shown())) {
      if (std::string p = checkAtTurnPrompt(state, backend.shown()); !p.empty()) fail(p);
    }
  };
  backend.whenIdle([&]() -> std::optional<Input> {
    nextPending();
    if (!pending) return std::nullopt;
    const Input k = pending->key;
    pending.reset();
    return k;
  });

  Options options;
  // A fixed seed, so the same bytes replay the same game.
  options.seed = kFuzzSeed;
  result.outcome = runProgram(con, state, options);
  result.hands = state.tally.playerWins + state.tally.computerWins;
  if (!result.problem.empty()) return result;

  const RunOutcome& out = result.outcome;
  switch (out.kind) {
    case RunOutcome::Kind::Crashed:
      result.problem =
          "the run crashed with fault " + std::to_string(out.faultCode) + ": " + out.message;
      break;
    case RunOutcome::Kind::Closed:
      if (out.status != 0) {
        result.problem = "the run closed with status " + std::to_string(out.status);
      } else if (!(lastKey == key::kEscKey) && !isLetter(lastKey, 'n')) {
        result.problem = "the run closed after a key that is neither Esc nor n";
      } else if (con.screen().scrollCount() != 0) {
        result.problem = "the screen scrolled on the way out";
      }
      break;
    case RunOutcome::Kind::Stopped:
      // Any other stop is a problem, the one for running on without a key included.
      if (out.message.find("scripted keys ran out") == std::string::npos)
        result.problem = "the run stopped: " + out.message;
      break;
  }
  return result;
}

std::string inputHash(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 14695981039346656037ULL;  // FNV-1a
  for (std::size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 1099511628211ULL;
  }
  // Sixteen hexadecimal digits, padded with zeros, and the closing NUL.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

}  // namespace telva::fuzz
