// Feeds any bytes to the services settings loader as content/services.json. It must either
// refuse them with a ServicesConfigError or give settings that write back to JSON and read
// again to the same settings; any other exception or a crash is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "services/config/ServicesConfig.h"
#include "services/config/ServicesConfigError.h"
#include "support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzzing::ScratchFolder::Get().Write("services.json", fuzzing::AsText(data, size));
    services::ServicesConfig config;
    try {
        config = services::ServicesConfig::Load(file);
    } catch (const services::ServicesConfigError&) {
        return 0;
    }
    const nlohmann::json written = config.ToJson();
    const services::ServicesConfig again = services::ServicesConfig::FromText(written.dump(), "written back");
    if (again.ToJson() != written) std::abort();
    return 0;
}
