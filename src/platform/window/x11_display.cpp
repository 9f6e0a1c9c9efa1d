/*
 * Reaches past SDL to the X server when SDL's current video driver is x11. WindowManagerRuns reads
 * the root window's _NET_SUPPORTING_WM_CHECK property over the window's own connection.
 * LetLateWakeUpsPass installs, once, an Xlib error handler that drops BadWindow refusals of
 * SendEvent and hands every other error on. SleepOnX11 polls the connection's socket in place of
 * SDL's event wait. Off X11 they answer true and -1.
 */
#include "platform/window/x11_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <poll.h>

#include <cstring>

namespace {

bool OnX11() {
  const char* const driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

// The handler found before ours; while null, ours is not installed yet.
int (*previous_handler)(Display*, XErrorEvent*) = nullptr;

int LateWakeUpsPass(Display* display, XErrorEvent* error) {
  // Returning 0 ignores the error. Any other error goes to the earlier handler, or is ignored when
  // there was none.
  if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
  if (!OnX11()) return true;
  if (window == nullptr) {
    SDL_Window* const probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    // Without a probe window there is no connection to ask, so a window manager is assumed.
    if (probe == nullptr) return true;
    const bool runs = WindowManagerRuns(probe);
    SDL_DestroyWindow(probe);
    return runs;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* const display = info.info.x11.display;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  // The atom is only looked up, never created: when it does not exist, check is None and no window
  // manager is reported.
  const bool read = check != None && XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                                        XA_WINDOW, &type, &format, &count, &left, &data) == Success;
  if (data != nullptr) XFree(data);
  return read && type == XA_WINDOW && count == 1;
}

void LetLateWakeUpsPass() {
  // A second install would record our own handler as the earlier one, and it would then call
  // itself.
  if (previous_handler != nullptr) return;
  previous_handler = XSetErrorHandler(LateWakeUpsPass);
}

int SleepOnX11(SDL_Window* window, int timeout_ms) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
  Display* const display = info.info.x11.display;
  XFlush(display);
  // Events Xlib has already read into its queue no longer show on the socket, so poll would miss
  // them.
  if (XEventsQueued(display, QueuedAlready) > 0) return 1;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  // A poll error, such as an interrupting signal, also gives 1, so the caller goes on to take
  // events.
  return poll(&connection, 1, timeout_ms) == 0 ? 0 : 1;
}
