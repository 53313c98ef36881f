#pragma once
// Keys, clicks and taps in test messages: 'y', Enter, Esc, the extended key 79, a click at
// 20,5, a tap on card 3.

#include <optional>
#include <ostream>
#include <string>

#include "console/input.hpp"

namespace telva {

inline std::string describe(const Key& k) {
  if (k.extended) return "extended " + std::to_string(k.scan);
  if (k.ch == key::kEnter) return "Enter";
  if (k.ch == key::kEsc) return "Esc";
  if (k.ch >= ' ' && k.ch <= '~') return std::string("'") + k.ch + "'";
  return "char " + std::to_string(static_cast<unsigned char>(k.ch));
}

inline std::string describe(const Input& in) {
  if (const Click* c = std::get_if<Click>(&in))
    return "click " + std::to_string(c->row) + "," + std::to_string(c->column);
  if (const CardTap* t = std::get_if<CardTap>(&in)) return "tap on card " + std::to_string(t->slot);
  return describe(std::get<Key>(in));
}

// How the terminal harnesses name a key they replay: its name, or CHAR and the character's code.
inline std::string keyName(const Input& k) {
  if (k == key::kRight) return "RIGHT";
  if (k == key::kLeft) return "LEFT";
  if (k == key::kUp) return "UP";
  if (k == key::kDown) return "DOWN";
  if (k == key::kEnd) return "END";
  if (k == key::kEnterKey) return "ENTER";
  if (k == key::kEscKey) return "ESC";
  if (const std::optional<Key> c = keyOf(k); c && !c->extended)
    return "CHAR " + std::to_string(static_cast<unsigned char>(c->ch));
  return "UNKNOWN";
}

inline void PrintTo(const Key& k, std::ostream* os) {
  *os << describe(k);
}
inline void PrintTo(const Click& c, std::ostream* os) {
  *os << describe(Input(c));
}
inline void PrintTo(const Input& in, std::ostream* os) {
  *os << describe(in);
}

}  // namespace telva
