#pragma once
// Keys as the game reads them: one character, or NUL and the PC scan code of an extended key.

#include <optional>
#include <string>
#include <string_view>

namespace telva::term {

// The key for a byte typed at the terminal. Carriage return and line feed are both Enter (13).
std::string keyForByte(unsigned char byte);

// The key for a decoded terminal key, by the name curses gives it ("KEY_UP", "KEY_F(1)"); none
// for keys the PC keyboard has no code for.
std::optional<std::string> keyForCursesName(std::string_view name);

}  // namespace telva::term
