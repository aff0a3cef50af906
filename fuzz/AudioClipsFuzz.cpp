// Feeds any bytes to the clip catalogue as content/audio/clips.json: a bad file is refused
// with a reason and leaves the catalogue as it was; a good one gives clips of a positive,
// finite length.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioClipCatalog.h"
#include "support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzzing::ScratchFolder::Get().Write("audio/clips.json", fuzzing::AsText(data, size));
    engine::AudioClipCatalog catalog;
    catalog.Add("Before", 1.0f);
    const std::string error = catalog.LoadFile(file);
    if (!error.empty()) {
        if (!catalog.Contains("Before") || catalog.Names().size() != 1) std::abort();  // a refused file changed it
        return 0;
    }
    for (const std::string& name : catalog.Names()) {
        const auto length = catalog.LengthOf(name);
        if (!length || !std::isfinite(*length) || *length <= 0) std::abort();
    }
    return 0;
}
