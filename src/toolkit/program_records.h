// The program's global records (one struct per subsystem, changed in place)
// are each defined with PROGRAM_RECORD, which also registers how to put it
// back to its start values: a fresh start (and every test) resets them all,
// and a new record cannot be left out of that.
#pragma once

using RecordReset = void (*)();
// Called while the program's globals are made, before main.
bool AddRecordReset(RecordReset reset);
// Every record back to its start values.
void ResetProgramRecords();

#define PROGRAM_RECORD(Type, name)     \
  Type name;                           \
  static const bool name##Registered = \
      AddRecordReset([] { name = Type{}; })  // NOLINT(bugprone-macro-parentheses): names, never expressions
