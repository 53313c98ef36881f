#pragma once
// The names of every terminal description this machine has, for the checks that run over all
// of them.

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace telva::testing {

inline std::set<std::string> descriptionsHere() {
  std::set<std::string> names;
  for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(dir, ignored)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ignored))
      if (entry.is_regular_file()) names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace telva::testing
