#pragma once
// The run as plain lines: the same seed, deal, rules, computer, scoring and run of games as on the
// board, said by the text presenter and played by the text player, with no screen at all.

#include <functional>

#include "game/command_line.hpp"
#include "game/record.hpp"
#include "game/run_store.hpp"
#include "game/state.hpp"
#include "text/text_player.hpp"

namespace telva {

// Start-up and games one after another until the player quits, says no, or input ends; then the
// run's totals. `secondsSinceMidnight` seeds a run without --seed. Each game is told to `record`
// as it ends, or as it is left. The strong computer's thinking is bounded by `steadySeconds`
// (seconds that never go back) where one is given and the run has no --seed; else each decision
// does its full work. With a `store`, a run kept there is taken up where it stood (unless
// --new-run) and the run is kept there as it goes, until the player ends it (q, no at "Play
// again?", or the end of input); a signal leaves it kept, its game then not counted as
// unfinished.
void runTextGame(TextOut& out, LineSource& in, const Options& options, Tally& tally,
                 double secondsSinceMidnight, RecordKeeper* record = nullptr,
                 std::function<double()> steadySeconds = {}, RunStore* store = nullptr);

}  // namespace telva
