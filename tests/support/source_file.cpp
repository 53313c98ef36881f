#include "support/text_lines.hpp"

namespace telva::testing {

// Alone in its unit, the only one that names the source folder: the units around it are then the
// same in every clone, and an object cache finds them wherever the clone is.
std::string sourceFile(const std::string& relative) {
  return std::string(TELVA_SOURCE_DIR) + "/" + relative;
}

}  // namespace telva::testing
