#include "engine/routines/Routine.h"

#include <new>
#include <utility>

#include "engine/routines/Scheduler.h"

namespace engine {

namespace {

// Frames of up to kShelves × kGrain bytes are kept on per-size shelves of the thread that
// freed them, linked through their own first bytes, and handed out again. Under the
// address sanitizer frames are not kept, so that a use of a finished routine is caught.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kShelves = 32;

struct FreeFrame {
    FreeFrame* next;
};

struct FrameShelves {
    FreeFrame* shelves[kShelves] = {};
    ~FrameShelves();
};

thread_local FrameShelves frameShelves;
// Trivially destructible, so still readable while the shelves themselves are gone.
thread_local bool frameShelvesGone = false;

FrameShelves::~FrameShelves() {
    for (FreeFrame*& top : shelves) {
        while (top) ::operator delete(std::exchange(top, top->next));
    }
    frameShelvesGone = true;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleFrames = false;
#else
constexpr bool kRecycleFrames = true;
#endif

std::size_t ShelfOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t shelf = ShelfOf(size);
    if (!kRecycleFrames || shelf >= kShelves || frameShelvesGone) return ::operator new(size);
    if (FreeFrame*& top = frameShelves.shelves[shelf]) return std::exchange(top, top->next);
    return ::operator new((shelf + 1) * kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t shelf = ShelfOf(size);
    if (!kRecycleFrames || shelf >= kShelves || frameShelvesGone) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& top = frameShelves.shelves[shelf];
    top = new (frame) FreeFrame{top};
}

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

void NextFrame::await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitFrame(h.promise().id, h); }

void WaitSeconds::await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitScaled(h.promise().id, h, seconds); }

void WaitRealSeconds::await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitReal(h.promise().id, h, seconds); }

Routine WaitUntil(std::function<bool()> condition) {
    while (!condition()) co_await NextFrame();
}

}  // namespace engine
