#pragma once
// Where a run is kept between two starts of the game: a file in the state folder for the terminal
// and the text game, the browser's storage for the page. The run decides what is kept and when
// (game/run.cpp, game/text_run.cpp); the store keeps it, as the saved run's text. No call throws
// or waits for a person; what goes wrong is the store's to say, once, as the record's problems
// are.

#include <optional>
#include <string_view>

#include "game/saved_run.hpp"

namespace telva {

class RunStore {
 public:
  virtual ~RunStore() = default;
  // The run kept, if there is one for this game to take up. One that cannot be read (damaged,
  // cut short, of a later TELVA, a state no play reaches) is set aside and said, and none comes
  // back: a new run starts.
  virtual std::optional<SavedRun> load() = 0;
  // Keeps `run` instead of what was kept: whole, or not at all.
  virtual void save(const SavedRun& run) = 0;
  // The run ended as the player chose: nothing is kept any more.
  virtual void clear() = 0;
  // What load() gave cannot be taken up after all (`why`, in a few words): set aside, and said.
  virtual void setAside(std::string_view why) = 0;
};

}  // namespace telva
