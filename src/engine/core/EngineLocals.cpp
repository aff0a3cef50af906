/*
 * Hands out process-wide slot numbers and reaches the locals of a given engine or of the thread's
 * current one.
 */
#include "engine/core/EngineLocals.h"

#include <atomic>

#include "engine/core/Engine.h"

namespace engine {

std::size_t EngineLocals::NewSlot() {
    static std::atomic<std::size_t> next{0};
    // Relaxed order suffices, since callers need distinct numbers and no ordering of other memory.
    return next.fetch_add(1, std::memory_order_relaxed);
}

EngineLocals* EngineLocals::OfCurrentEngine() {
    Engine* engine = Engine::Current();
    return engine ? &engine->locals() : nullptr;
}

EngineLocals& EngineLocals::Of(Engine& engine) { return engine.locals(); }

}  // namespace engine
