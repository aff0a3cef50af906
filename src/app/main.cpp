/*
 * Starts the program by handing the command line and standard streams to RunProgram; with
 * SC_WITH_WINDOW defined it also passes OpenWindow.
 */
#include <iostream>

#include "app/Program.h"

#ifdef SC_WITH_WINDOW
#include "app/window/WindowRunner.h"

namespace {
// Copies the request field by field, so an option added to WindowRequest reaches the window only
// once it is copied here too.
int OpenWindow(engine::Engine& engine, const app::WindowRequest& request, std::ostream& out) {
    desktop::WindowOptions window;
    window.scene = request.scene;
    window.contentDir = request.contentDir;
    window.fullscreen = request.fullscreen;
    window.debugView = request.debugView;
    window.screenshot = request.screenshot;
    window.screenshotAfter = request.screenshotAfter;
    window.printLog = request.printLog;
    window.beforeFrame = request.beforeFrame;
    return desktop::WindowRunner(engine, out).Run(window);
}
}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef SC_WITH_WINDOW
    return app::RunProgram(argc, argv, std::cout, std::cerr, OpenWindow);
#else
    return app::RunProgram(argc, argv, std::cout, std::cerr);
#endif
}
