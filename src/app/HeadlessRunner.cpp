#include "app/HeadlessRunner.h"

#include <fmt/format.h>

#include <algorithm>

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
    const long frames = std::max(1L, static_cast<long>(options.seconds / options.frameSeconds + 0.5));
    for (long i = 0; i < frames; ++i) {
        engine_.Step(options.frameSeconds);
        // A refused start scene leaves nothing to run: say so, so a script can tell.
        if (i == 0 && engine_.scenes().activeSceneName() != options.scene) {
            out_ << "cannot start: " << engine_.scenes().lastFailure() << "\n";
            log.SetSink(nullptr);
            return 1;
        }
    }
    out_ << fmt::format("ran {} frames, {:.2f}s of real time, {:.2f}s of game time\n", engine_.time().frame(),
                        engine_.time().realTime(), engine_.time().gameTime());
    log.SetSink(nullptr);
    return 0;
}

}  // namespace app
