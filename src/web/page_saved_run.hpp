#pragma once
// The run kept in the page: the same text as the terminal's saved run, in the browser's
// localStorage under "telva.run", so that a reload, a tab restored or a phone that unloaded the
// page takes the run up where it stood. A text there that cannot be taken up is kept aside
// under a key of its own, as is a later version's. With storage blocked nothing is kept. A second
// tab keeps its run under a key of its own (telva.run.2, ...), which the page's shell chose.
// Built only with Emscripten.

#include "game/run_store.hpp"

namespace telva::web {

class PageRunStore final : public RunStore {
 public:
  std::optional<SavedRun> load() override;
  void save(const SavedRun& run) override;
  void clear() override;
  void setAside(std::string_view why) override;

 private:
  bool blocked_ = false;
  bool warnedFull_ = false;
};

}  // namespace telva::web
