#pragma once
// Where a run is kept between two starts of the game, as text: a file in the state folder for
// the terminal and the text game, the browser's storage for the page. The run decides what is
// kept and when (game/run.cpp, game/text_run.cpp); the store only keeps it. No call throws or
// waits for a person; what goes wrong is the store's to say, once, as the record's problems are.

#include <optional>
#include <string>
#include <string_view>

namespace telva {

class RunStore {
 public:
  virtual ~RunStore() = default;
  // The run kept, if there is one for this game to take up.
  virtual std::optional<std::string> load() = 0;
  // Keeps `text` instead of what was kept: whole, or not at all.
  virtual void save(const std::string& text) = 0;
  // The run ended as the player chose: nothing is kept any more.
  virtual void clear() = 0;
  // What load() gave cannot be taken up (`why`, in a few words): it is kept aside, and said.
  virtual void setAside(std::string_view why) = 0;
  // A run of a later TELVA: left as it is, and this run is not kept over it.
  virtual void leaveLater(std::string_view version) = 0;
};

}  // namespace telva
