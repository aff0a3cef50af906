/*
 * Takes a window from opening to an exit code: 2 for an unknown scene, 1 when the window cannot
 * open or the requested picture is not saved, 0 otherwise. The scene is loaded only once the
 * window exists.
 */
#include "app/window/WindowRunner.h"

#include <stdexcept>

#include <fmt/format.h>

#include "app/window/GameWindow.h"
#include "engine/core/Engine.h"

namespace desktop {

int WindowRunner::Run(const WindowOptions& options) {
    engine::Log& log = engine_.log();
    log.SetKeepLines(false);
    log.SetSink([this, print = options.printLog](const engine::LogLine& line) {
        if (print)
            out_ << fmt::format("[{:>6} {:8.3f}s] {}: {}\n", engine_.time().frame(), engine_.time().realTime(),
                                engine::ToString(line.level), line.text)
                 << std::flush;
    });
    // Detaches the sink on each way out, since the lambda holds `this`. Being declared before
    // `window`, it is destroyed after it, so lines logged while the window closes are still
    // handled.
    struct SinkReset {
        engine::Log& log;
        ~SinkReset() { log.SetSink(nullptr); }
    } reset{log};

    if (!engine_.scenes().Exists(options.scene)) {
        out_ << "no scene named \"" << options.scene << "\"\n";
        return 2;
    }
    std::unique_ptr<GameWindow> window;
    try {
        window = std::make_unique<GameWindow>(engine_, options);
    } catch (const std::runtime_error& e) {
        out_ << "sectorclear: " << e.what() << "\n";
        return 1;
    }
    engine_.scenes().Load(options.scene);
    const bool oneShot = !options.screenshot.empty();
    bool requested = false;
    while (window->RunFrame()) {
        if (!oneShot) continue;
        // The request is made once; later frames only poll for its error or its picture.
        if (requested) {
            if (!window->lastScreenshotError().empty()) return 1;
            if (window->screenshotsTaken() > 0) return 0;
        } else if (engine_.time().realTime() >= options.screenshotAfter) {
            window->RequestScreenshot(options.screenshot);
            requested = true;
        }
    }
    return oneShot && window->screenshotsTaken() == 0 ? 1 : 0;
}

}  // namespace desktop
