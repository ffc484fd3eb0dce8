// The programs' pseudo-random generator: seeded once from the clock, then
// each draw uniform over 0 to range - 1.
#pragma once

#include <cstdint>

// Seeds the generator from the clock.
void Randomize();

// Seeds it with `seed`: the same seed gives the same draws.
void RandomizeWith(std::uint64_t seed);

// The next draw, uniform over 0 to range - 1 (range 1 or more).
std::uint32_t Random(std::uint32_t range);
