/*
 * Starts the opener program as a child process and leaves a detached thread to reap it. Success
 * means only that the program started; its exit status is dropped.
 */
#include "engine/platform/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace engine {

SystemUrlOpener::SystemUrlOpener(std::string program) : program_(std::move(program)) {}

bool SystemUrlOpener::Open(const std::string& url, std::string& error) {
    std::vector<std::string> args = Arguments(url);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    // These pointers refer into args, which must stay alive and unchanged until the spawn returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    const int failed = posix_spawnp(&child, program_.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself.
    if (failed != 0) {
        error = "could not start " + program_ + ": " + std::strerror(failed);
        return false;
    }
    std::thread([child] {
        int status = 0;
        // A signal can interrupt the wait, so it is retried.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine
