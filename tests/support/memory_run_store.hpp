#pragma once
// A run store in memory, for whole runs that are cut and taken up again in a test: what was kept,
// how often, and what the store was asked to say.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/run_store.hpp"

namespace telva::testing {

class MemoryRunStore final : public RunStore {
 public:
  std::optional<std::string> load() override { return kept; }
  void save(const std::string& text) override {
    kept = text;
    ++saves;
    if (onSave) onSave(text);
  }
  void clear() override {
    kept.reset();
    ++clears;
  }
  void setAside(std::string_view why) override {
    setAsideFor.emplace_back(why);
    kept.reset();
  }
  void leaveLater(std::string_view version) override { laterLeft.emplace_back(version); }

  std::optional<std::string> kept;
  int saves = 0;
  int clears = 0;
  std::vector<std::string> setAsideFor;
  std::vector<std::string> laterLeft;
  std::function<void(const std::string&)> onSave;
};

}  // namespace telva::testing
