// Demo mode: left alone after the start, the program plays the drawing on
// screen, then every stored picture in turn until a key is pressed.
#pragma once

struct DemoState {
  // Demo mode runs at the next entry of the editor; it runs once per run.
  bool DemoPending = true;
};

extern DemoState Demo;

extern const char* const kDemoMessage;

// At the entry of the editor: plays while no key is waiting. The key that ends
// it stays waiting for the editor.
void RunDemo();
// Plays each stored picture once, in order of name; returns when a key is
// waiting or the pictures are used up.
void DemoCycle();
