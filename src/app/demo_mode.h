// Demo mode: left alone after the start, the program plays the drawing on
// screen, then every stored picture in turn until a key is pressed.
#pragma once

// How a run shows itself to someone who has not yet acted. The desktop keeps
// the defaults; the page's entry sets them.
struct ShowOptions {
  // The picture opened at the start plays on until a key (or click): no
  // stored pictures follow it.
  bool picture_plays_on = false;
  // The picture opened at the start is the visitor's own unfinished work:
  // the editor opens on it, with no players and no demo to take it away.
  bool picture_is_work = false;
  // A click ends the title show and demo mode as a key does. It only ends
  // them: it paints nothing.
  bool click_ends_show = false;
  // The title's palette changes at most three times a second.
  bool calm_palette = false;
  // The program runs in a web page: its closing page speaks of what a page has.
  bool in_page = false;
};

struct DemoState {
  // Demo mode runs at the next entry of the editor; it runs once per run.
  bool DemoPending = true;
  ShowOptions Options;
  bool Clicked = false;  // a click ended the show under way
};

extern DemoState Demo;

extern const char* const kDemoMessage;

// Whether the show under way is to end: a key is waiting, or a click came
// (where clicks end it), which is then used up and counts until the show ends.
bool ShowInterrupted();
// The show has ended: a click counts no more.
void ShowEnded();

// At the entry of the editor: plays while no key is waiting. The key that ends
// it stays waiting for the editor.
void RunDemo();
// Plays each stored picture once, in order of name; returns when a key is
// waiting or the pictures are used up.
void DemoCycle();
