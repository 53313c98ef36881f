#pragma once
// The run kept in the page: the same text as the terminal's saved run, in the browser's
// localStorage under "telva.run", so that a reload, a tab restored or a phone that unloaded the
// page takes the run up where it stood. A text there that cannot be taken up is kept aside
// under a key of its own; a later version's is left alone. With storage blocked nothing is kept.
// Built only with Emscripten.

#include "game/run_store.hpp"

namespace telva::web {

class PageRunStore final : public RunStore {
 public:
  std::optional<std::string> load() override;
  void save(const std::string& text) override;
  void clear() override;
  void setAside(std::string_view why) override;
  void leaveLater(std::string_view version) override;

 private:
  bool warnedFull_ = false;
};

}  // namespace telva::web
