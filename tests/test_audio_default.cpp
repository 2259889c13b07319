// Tests never reach the machine's sound hardware: SDL's silent dummy audio device is the default of
// every test unless the run names another driver.
#include <cstdlib>

namespace {

struct DummyAudioUnlessNamed {
    DummyAudioUnlessNamed() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};
const DummyAudioUnlessNamed dummyAudioUnlessNamed;

}  // namespace
