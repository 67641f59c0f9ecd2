// The game library: kv_app and everything below it, with RunGame (Main.cpp) as its one export.
// The link pulls RunGame in by name; this file only gives the library target a source of its own.
#include "App/Main.h"
