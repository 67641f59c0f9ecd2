// The game library is the application library linked whole; RunGame (Main.cpp) is its export.
#include "App/Main.h"

// Keeps the entry point referenced from this object as well.
[[maybe_unused]] static int (*const kEntryPoint)(void*, CommandLine*, const char16_t*) = &RunGame;
