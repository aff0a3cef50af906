#pragma once

#include <string>

namespace engine {

// A broken invariant of the engine, as a debug build reports it.
struct DebugCheckFailure {
    const char* condition;
    std::string message;
    const char* file;
    int line;
};

// What a failed check does. The default prints "FILE:LINE: engine check failed: MESSAGE
// (CONDITION)" to stderr and aborts, so a debug run stops where the rule broke.
using DebugCheckHandler = void (*)(const DebugCheckFailure&);

// Puts another handler in place and returns the one before; tests record failures instead
// of ending. Every check is written so that the code after it is safe when the handler
// returns.
DebugCheckHandler SetDebugCheckHandler(DebugCheckHandler handler);

void ReportFailedCheck(const char* condition, std::string message, const char* file, int line);

}  // namespace engine

// Checks an invariant at a public entry of the engine, in debug builds only (nothing at all
// with NDEBUG): a comparison or two, with `message` (a std::string expression) built only
// when the check fails.
#ifdef NDEBUG
#define SC_DEBUG_CHECK(condition, message) ((void)0)
#else
#define SC_DEBUG_CHECK(condition, message) \
    ((condition) ? (void)0 : ::engine::ReportFailedCheck(#condition, (message), __FILE__, __LINE__))
#endif
