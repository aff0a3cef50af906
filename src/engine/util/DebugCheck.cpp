#include "engine/util/DebugCheck.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace engine {

namespace {

void PrintAndAbort(const DebugCheckFailure& failure) {
    std::fprintf(stderr, "%s:%d: engine check failed: %s (%s)\n", failure.file, failure.line, failure.message.c_str(),
                 failure.condition);
    std::fflush(stderr);
    std::abort();
}

// Checks may fail on any thread (one that should not touch the objects is the point of
// some), so the handler is swapped and read atomically.
std::atomic<DebugCheckHandler> handler{PrintAndAbort};

}  // namespace

DebugCheckHandler SetDebugCheckHandler(DebugCheckHandler replacement) {
    return handler.exchange(replacement ? replacement : PrintAndAbort);
}

void ReportFailedCheck(const char* condition, std::string message, const char* file, int line) {
    handler.load()(DebugCheckFailure{condition, std::move(message), file, line});
}

}  // namespace engine
