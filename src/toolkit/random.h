// The program's pseudo-random generator: Random(n) gives 0..n-1.
#pragma once

#include <cstdint>

struct RandomState {
  uint32_t RandSeed = 0;
};

extern RandomState RandomGenerator;

void Randomize(uint32_t seed);
int Random(int n);
