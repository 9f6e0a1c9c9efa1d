#include "toolkit/random.h"

#include "toolkit/program_records.h"

PROGRAM_RECORD(RandomState, RandomGenerator);

void Randomize(uint32_t seed) { RandomGenerator.RandSeed = seed; }

int Random(int n) {
  if (n <= 0) return 0;
  // A linear congruential generator; the high half of the state is the best mixed.
  RandomGenerator.RandSeed = RandomGenerator.RandSeed * 134775813u + 1u;
  return static_cast<int>((static_cast<uint64_t>(RandomGenerator.RandSeed) * static_cast<uint32_t>(n)) >> 32);
}
