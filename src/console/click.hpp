#pragma once
// A press of the left mouse button on a cell of the 25 x 80 screen. A click travels among the keys
// as a key string of its own (NUL, a scan code no key has, the row and the column), so it keeps
// its place among the keys typed around it, ends a pause as a key does and is emptied from the
// keyboard with the keys; a prompt that reads clicks turns it into the key it stands for there,
// and everywhere else it does what an unbound key does: nothing.

#include <optional>
#include <string>
#include <string_view>

namespace telva {

struct Click {
  int row = 0;     // 1..25
  int column = 0;  // 1..80
  bool operator==(const Click&) const = default;
};

namespace key {
inline constexpr unsigned char kScanClick = 255;
// The key string of a click; row and column 1..255 (a back end passes nothing larger).
std::string click(Click at);
}  // namespace key

// The click a key string carries (rows and columns from 1); none for a key.
std::optional<Click> clickOf(std::string_view key);

}  // namespace telva
