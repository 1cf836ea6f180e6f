#pragma once
// The C library's rand and srand behind a seam: tests replace the source to decide
// what the spider, RED and the blood spray draw.
#include <ctime>

namespace platform {

using RandSource = int (*)();

int gameRand();                 // 0 .. RAND_MAX, like rand()
void gameSrand(unsigned seed);  // like srand(); ignored while a test source is set
void seedFromTime();            // srand(time(nullptr))

// Replace rand(); nullptr restores it.  Tests only.
void setRandSource(RandSource source);

}  // namespace platform
