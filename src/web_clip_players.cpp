// What the page's Clip asks of the running program (clip.js): the clip is
// played by as many players as the person has placed.
#include <emscripten.h>

#include "music/players.h"

extern "C" EMSCRIPTEN_KEEPALIVE int plinkart_player_count() { return Players.PlayerCount; }
