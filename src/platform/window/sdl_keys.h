// SDL's key events in the terms of the PC keyboard (names and modifiers).
#pragma once

#include <SDL.h>

#include <string>

#include "platform/realtime/window_keys.h"

// The key's name as WindowKeyboard::KeyDown takes it; "" for a key without one.
std::string KeyName(const SDL_Keysym& key);
KeyModifiers KeyModifiersOf(const SDL_Keysym& key);
