#include "platform/core/log.h"

int main() {
    Platform::ConsoleLogSink console;
    auto attached = Platform::Log::Attach(console);
    Platform::Log::Info("Pantry Lab");
    return 0;
}
