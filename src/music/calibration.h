// Speed calibration and tempo: the user's Tempo and Trans, and the two counts
// the synthesiser takes from them, ChordLoopCount and NoteShift.
#pragma once

#include <cstdint>

struct TempoState {
  double Tempo = 1.5;
  double Trans = 3.4;
  uint16_t ChordLoopCount = 2545;  // loop iterations per duration unit
  int NoteShift = 0;               // NoteStepTable entries added to every note, a multiple of 4
  int32_t TickCount = 0;           // loop rounds in one timer period, from the last measurement
};

extern TempoState Timing;

// Our emulated PC is as fast as the reference machine whose timer period held
// this many rounds of the measuring loop.
constexpr int32_t kReferenceTickCount = 20000;

// Floor of Tempo and Trans, both for the tempo keys and for what Calibrate uses.
constexpr double kTimingFloor = 0.1;
// The tempo keys stop here, and a drawing's timing line is brought below.
// Beyond kTempoCeiling a duration unit would round to no loop round at all on
// our machine (ChordLoopCount 0); above about 3.2, Trans changes nothing here,
// and its ceiling keeps the status line's number short.
constexpr double kTempoCeiling = 7636;
constexpr double kTransCeiling = 10000;

// A timing value read from a file, within the range the tempo keys reach; a
// value that is no positive number leaves the old one.
double ReachableTiming(double value, double old, double ceiling);

// The largest NoteShift that still leaves the lowest notes inside NoteStepTable.
constexpr int kMaxNoteShift = 104;

int32_t MeasureTick();

// The pitch compensation x of a machine whose timer period holds tick_count
// loop rounds: table entries to raise every note by, before NoteShift keeps
// only whole steps of four.
int PitchCompensation(int32_t tick_count, double trans);

// Sets TickCount, ChordLoopCount and NoteShift for a machine that measured tick_count.
void CalibrateFromTicks(int32_t tick_count, double tempo, double trans);
void Calibrate(double tempo, double trans);
