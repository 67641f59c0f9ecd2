// A shared library that lacks the game's entry point, for the launcher's rejection test.
extern "C" int NotTheEntryPoint() {
    return 42;
}
