#pragma once
// A run store in memory, for whole runs that are cut and taken up again in a test: it keeps the
// saved run's text, as a file would, so that every save goes through the writer and every start
// through the reader; and it counts what it was asked.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/run_store.hpp"

namespace telva::testing {

class MemoryRunStore final : public RunStore {
 public:
  std::optional<SavedRun> load() override {
    if (!kept) return std::nullopt;
    ParsedSavedRun parsed = parseSavedRun(*kept);
    if (parsed.kind == ParsedSavedRun::Kind::Read) return std::move(parsed.saved);
    setAside(parsed.kind == ParsedSavedRun::Kind::Later ? "a later version " + parsed.problem
                                                        : parsed.problem);
    return std::nullopt;
  }
  void save(const SavedRun& run) override {
    kept = formatSavedRun(run);
    ++saves;
    if (onSave) onSave(*kept);
  }
  void clear() override {
    kept.reset();
    ++clears;
  }
  void setAside(std::string_view why) override {
    setAsideFor.emplace_back(why);
    kept.reset();
  }

  std::optional<std::string> kept;
  int saves = 0;
  int clears = 0;
  std::vector<std::string> setAsideFor;
  std::function<void(const std::string&)> onSave;
};

}  // namespace telva::testing
