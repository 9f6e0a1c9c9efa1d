#include "toolkit/program_records.h"

#include <vector>

namespace {

// Made at its first use: the records register from other files' static
// initialisers, whose order among files is not known.
std::vector<RecordReset>& Resets() {
  static std::vector<RecordReset> resets;
  return resets;
}

}  // namespace

bool AddRecordReset(RecordReset reset) {
  Resets().push_back(reset);
  return true;
}

void ResetProgramRecords() {
  for (const RecordReset reset : Resets()) reset();
}
