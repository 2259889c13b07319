// The service settings and the simulated ad network settings: the input as each file in turn.
#include "fuzz_support.h"
#include "platform/services/ad_network/simulated_ad_network_settings.h"
#include "platform/services/service_config_error.h"
#include "platform/services/service_settings.h"

using Platform::ServiceConfigError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path& content = Fuzz::ScratchFolder();
    // The reader takes its input from disk, so the bytes have to be in place under the expected
    // file name before it runs.
    Fuzz::WriteInput(Platform::ServiceSettings::FILE_NAME, data, size);
    Fuzz::ExpectOnly<ServiceConfigError>("ServiceSettings",
                                         [&] { Platform::ServiceSettings::Read(content, content / "data"); });
    // The same bytes are written again under the second reader's path, so one input exercises both
    // readers, the second after the first call has returned.
    Fuzz::WriteInput(Platform::SimulatedAdNetworkSettings::FILE_PATH, data, size);
    Fuzz::ExpectOnly<ServiceConfigError>("SimulatedAdNetworkSettings", [&] {
        Platform::SimulatedAdNetworkSettings::LoadFromContent(content);
    });
    return 0;
}
