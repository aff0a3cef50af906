#include "app/HeadlessRunner.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"

namespace app {

int HeadlessRunner::Run(const HeadlessOptions& options) {
    engine::Log& log = engine_.log();
    log.SetKeepLines(false);  // a long run streams its transcript instead of holding it
    log.SetSink([this](const engine::LogLine& line) {
        out_ << fmt::format("[{:>6} {:8.3f}s] {}: {}\n", engine_.time().frame(), engine_.time().realTime(),
                            engine::ToString(line.level), line.text);
    });
    if (!engine_.scenes().Exists(options.scene)) {
        out_ << "no scene named \"" << options.scene << "\"\n";
        return 2;
    }
    engine_.scenes().Load(options.scene);
    const auto frames = static_cast<long>(options.seconds / options.frameSeconds + 0.5);
    for (long i = 0; i < frames; ++i) engine_.Step(options.frameSeconds);
    out_ << fmt::format("ran {} frames, {:.2f}s of real time, {:.2f}s of game time\n", engine_.time().frame(),
                        engine_.time().realTime(), engine_.time().gameTime());
    log.SetSink(nullptr);
    return 0;
}

}  // namespace app
