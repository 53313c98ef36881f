#pragma once
// What the player types, clicks or taps, as the game reads it: a key (a character, or an extended
// key by its PC scan code: the arrows, End, the function keys and the like), a click on a cell of
// the 25 x 80 screen, or a tap on a card the phone layout shows. They all travel in one queue, so
// a click keeps its place among the keys typed around it, ends a pause as a key does and is
// emptied from the keyboard with the keys; a prompt that reads clicks or taps turns them into
// what they stand for there, and everywhere else they do what an unbound key does: nothing.

#include <cstdint>
#include <optional>
#include <variant>

#include "console/click.hpp"

namespace telva {

struct Key {
  char ch = 0;            // a character key; 0 for an extended key
  std::uint8_t scan = 0;  // an extended key's scan code
  bool extended = false;

  constexpr Key() = default;
  // A character key; implicit, so that 'y' stands for the key y.
  constexpr Key(char c) : ch(c) {}  // NOLINT(google-explicit-constructor)
  static constexpr Key extendedKey(std::uint8_t scanCode) {
    Key k;
    k.scan = scanCode;
    k.extended = true;
    return k;
  }
  constexpr bool isChar(char c) const { return !extended && ch == c; }
  bool operator==(const Key&) const = default;
};

using Input = std::variant<Key, Click, CardTap>;

// Whether the input is that key.
constexpr bool operator==(const Input& in, const Key& k) {
  const Key* mine = std::get_if<Key>(&in);
  return mine != nullptr && *mine == k;
}

// The key an input is, or none for a click or a tap.
constexpr std::optional<Key> keyOf(const Input& in) {
  if (const Key* k = std::get_if<Key>(&in)) return *k;
  return std::nullopt;
}
// The click an input is, or none for a key or a tap.
constexpr std::optional<Click> clickOf(const Input& in) {
  if (const Click* c = std::get_if<Click>(&in)) return *c;
  return std::nullopt;
}
// The card tap an input is, or none.
constexpr std::optional<CardTap> cardTapOf(const Input& in) {
  if (const CardTap* t = std::get_if<CardTap>(&in)) return *t;
  return std::nullopt;
}

namespace key {
inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanPageUp = 73;
inline constexpr std::uint8_t kScanPageDown = 81;
inline constexpr std::uint8_t kScanInsert = 82;
inline constexpr std::uint8_t kScanDelete = 83;
constexpr Key extended(std::uint8_t scan) {
  return Key::extendedKey(scan);
}
inline constexpr Key kUp = extended(kScanUp);
inline constexpr Key kDown = extended(kScanDown);
inline constexpr Key kLeft = extended(kScanLeft);
inline constexpr Key kRight = extended(kScanRight);
inline constexpr Key kEnd = extended(kScanEnd);
inline constexpr Key kEnterKey{kEnter};
inline constexpr Key kEscKey{kEsc};
}  // namespace key

}  // namespace telva
