// The editor's tempo keys: "+", "-", Ctrl-Left, Ctrl-Right. Each changes Tempo
// or Trans, recalibrates and shows the new value on the status line at once.
#pragma once

void RaiseTempo();
void LowerTempo();
void RaiseTrans();
void LowerTrans();
