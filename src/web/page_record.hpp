#pragma once
// The lifetime record in the page: the same record and text as the terminal's file, kept in the
// browser's localStorage under "telva.stats" (the page's own copy). Each game is added as it
// ends, read afresh first so that two tabs both count; a text there that is no record is kept
// aside under a key of its own; a later version's is left alone. With storage blocked the page
// plays without a record. Built only with Emscripten.

#include "game/record.hpp"

namespace telva::web {

class PageRecordKeeper final : public RecordKeeper {
 public:
  // Shows the record as it stands (the page's link to it), if storage can be had.
  PageRecordKeeper();
  void gameEnded(ComputerPlay computer, const HandResult& score) override;
  void gameCut(ComputerPlay computer) override;

 private:
  template <typename Change>
  void change(Change&& apply);
};

}  // namespace telva::web
