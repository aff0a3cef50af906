// Feeds any bytes to the replay reader as a --replay recording. It must either refuse them
// with "FILE:LINE: what is wrong" or give a recording whose start, length and inputs can be
// asked for at any frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "app/InputRecording.h"
#include "app/InputReplay.h"
#include "support/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzzing::ScratchFolder::Get().Write("recording.jsonl", fuzzing::AsText(data, size));
    std::string problem;
    const auto replay = app::InputReplay::Load(file, problem);
    if (!replay) {
        if (problem.rfind(file.string() + ":", 0) != 0) std::abort();  // says which file, and where
        return 0;
    }
    (void)replay->Mismatch(app::RecordingStart{});
    (void)replay->Mismatch(replay->start());
    const std::int64_t frames = replay->frames();
    for (const std::int64_t frame :
         {std::int64_t{0}, std::int64_t{1}, frames / 2, frames, frames + 1, std::numeric_limits<std::int64_t>::max()}) {
        (void)replay->PlayerAt(frame);
    }
    return 0;
}
