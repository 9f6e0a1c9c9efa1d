/*
 * Turns an SDL key event into the key name and modifier flags the PC keyboard side takes. Keys
 * that type no character are found by scancode in a fixed table. Other keys are named by the
 * character the current layout puts on them, with letters made upper case. Modifiers come from the
 * event's modifier bits.
 */
#include "platform/window/sdl_keys.h"

namespace {

// Keys that do not type a character are known by their place on the keyboard,
// so that the layout cannot move them.
struct NamedScancode {
  SDL_Scancode scancode;
  const char* name;
};
// Scanned from the start, so a key listed twice would take its first name.
const NamedScancode kNamedScancodes[] = {
    // clang-format off
    {SDL_SCANCODE_ESCAPE, "Esc"}, {SDL_SCANCODE_RETURN, "Enter"}, {SDL_SCANCODE_BACKSPACE, "Backspace"},
    {SDL_SCANCODE_TAB, "Tab"}, {SDL_SCANCODE_SPACE, "Space"},
    {SDL_SCANCODE_F1, "F1"}, {SDL_SCANCODE_F2, "F2"}, {SDL_SCANCODE_F3, "F3"}, {SDL_SCANCODE_F4, "F4"},
    {SDL_SCANCODE_F5, "F5"}, {SDL_SCANCODE_F6, "F6"}, {SDL_SCANCODE_F7, "F7"}, {SDL_SCANCODE_F8, "F8"},
    {SDL_SCANCODE_F9, "F9"}, {SDL_SCANCODE_F10, "F10"}, {SDL_SCANCODE_F11, "F11"}, {SDL_SCANCODE_F12, "F12"},
    {SDL_SCANCODE_UP, "Up"}, {SDL_SCANCODE_DOWN, "Down"}, {SDL_SCANCODE_LEFT, "Left"},
    {SDL_SCANCODE_RIGHT, "Right"}, {SDL_SCANCODE_HOME, "Home"}, {SDL_SCANCODE_END, "End"},
    {SDL_SCANCODE_PAGEUP, "PgUp"}, {SDL_SCANCODE_PAGEDOWN, "PgDn"}, {SDL_SCANCODE_INSERT, "Ins"},
    {SDL_SCANCODE_DELETE, "Del"},
    {SDL_SCANCODE_KP_ENTER, "Keypad-Enter"}, {SDL_SCANCODE_KP_PERIOD, "Keypad-."},
    {SDL_SCANCODE_KP_0, "Keypad-0"}, {SDL_SCANCODE_KP_1, "Keypad-1"}, {SDL_SCANCODE_KP_2, "Keypad-2"},
    {SDL_SCANCODE_KP_3, "Keypad-3"}, {SDL_SCANCODE_KP_4, "Keypad-4"}, {SDL_SCANCODE_KP_5, "Keypad-5"},
    {SDL_SCANCODE_KP_6, "Keypad-6"}, {SDL_SCANCODE_KP_7, "Keypad-7"}, {SDL_SCANCODE_KP_8, "Keypad-8"},
    {SDL_SCANCODE_KP_9, "Keypad-9"},
    // clang-format on
};

}  // namespace

std::string KeyName(const SDL_Keysym& key) {
  for (const NamedScancode& named : kNamedScancodes)
    if (named.scancode == key.scancode) return named.name;
  // Character keys are known by the character the layout puts on them.
  if (key.sym >= 'a' && key.sym <= 'z') return std::string(1, static_cast<char>(key.sym - 'a' + 'A'));
  // Other printable ASCII, '!' to '~', names itself; space never reaches here because the table
  // names it by scancode.
  if (key.sym > ' ' && key.sym < 127) return std::string(1, static_cast<char>(key.sym));
  // For example a lone Shift or a non-ASCII symbol: neither in the table nor printable.
  return "";
}

KeyModifiers KeyModifiersOf(const SDL_Keysym& key) {
  KeyModifiers modifiers;
  // KMOD_SHIFT holds both the left and the right bit, so either Shift key sets the flag.
  modifiers.shift = (key.mod & KMOD_SHIFT) != 0;
  modifiers.ctrl = (key.mod & KMOD_CTRL) != 0;
  modifiers.alt = (key.mod & KMOD_ALT) != 0;
  return modifiers;
}
