// The little the window needs from the X server beyond what SDL offers. Both
// do nothing outside X11 (Wayland, other SDL video drivers).
#pragma once

#include <SDL.h>

// Whether a window manager runs, to carry out a request for fullscreen. Asks
// over the window's own connection (a second connection of our own, opened and
// closed, can leave SDL waiting forever for its next window to show); without
// a window, over that of a hidden window made for the question.
bool WindowManagerRuns(SDL_Window* window = nullptr);

// SDL ends its event wait by sending an event to the window over a second
// connection. When the window has closed in the meantime (Esc while the
// program waited), the server refuses it, and Xlib's default handler would
// end the program with exit code 1 as SDL shuts down. Those refusals, and
// only those, are let pass. Call before SDL's video starts: SDL puts back the
// handler it found when it shuts down, just before it closes its connections.
void LetLateWakeUpsPass();

// Sleeps until the X server has something for the window's connection, or
// timeout_ms pass, or a signal comes: 1 when there may be events to take in,
// 0 when the time passed, -1 when the window is not on X11. SDL's own event
// wait reads the connection a dozen times on every pass, a cost that shows
// in an idle program; this reads it not at all while nothing comes. Events
// Xlib has read but SDL has not taken yet count as something.
int SleepOnX11(SDL_Window* window, int timeout_ms);
