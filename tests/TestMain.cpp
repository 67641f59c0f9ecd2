// Shared entry point of every test program: headless devices unless the caller chose others,
// and the build's folders for tests that read the built data.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("KELVADO_NO_MESSAGE_BOX", "1", 0);
    // The tests read the game's English texts, whatever language the machine's user speaks.
    setenv("LANGUAGE", "en", 1);
    setenv("KELVADO_BIN_DIR", KELVADO_TEST_BIN_DIR, 0);
    setenv("KELVADO_SOURCE_DIR", KELVADO_TEST_SOURCE_DIR, 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
