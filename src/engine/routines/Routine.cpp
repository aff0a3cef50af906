#include "engine/routines/Routine.h"

#include "engine/routines/Scheduler.h"

namespace engine {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // A sub-step ended: the awaiting routine goes on from here, in the same frame.
        if (p.scheduler) p.scheduler->SetLeaf(p.id, p.continuation);
        return p.continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    child.scheduler = parent.promise().scheduler;
    child.id = parent.promise().id;
    child.continuation = parent;
    if (child.scheduler) child.scheduler->SetLeaf(child.id, handle_);
    return handle_;
}

void Routine::await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

void NextFrame::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitFrame(h.promise().id, h);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitScaled(h.promise().id, h, seconds);
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitReal(h.promise().id, h, seconds);
}

Routine WaitUntil(std::function<bool()> condition) {
    while (!condition()) co_await NextFrame();
}

}  // namespace engine
