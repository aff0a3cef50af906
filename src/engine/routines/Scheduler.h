#pragma once

#include <array>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/routines/Routine.h"

namespace engine {

class Time;
class Log;

// Identifies a pending timed call.
struct CallId {
    std::uint32_t index = UINT32_MAX;
    std::uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
    friend bool operator==(const CallId&, const CallId&) = default;
};

// Runs routines and timed calls. Sleepers wait in time-ordered heaps, so a frame costs
// only the wake-ups that are due, however many routines are waiting. Each owner's routines
// and calls are linked together, so ending an owner's work costs what it had, not what
// everyone has.
class Scheduler {
public:
    Scheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait. `owner` tags it for StopOwnedBy.
    RoutineId Start(Routine routine, const void* owner);
    void Stop(RoutineId id);
    void StopOwnedBy(const void* owner);
    bool IsRunning(RoutineId id) const;
    std::size_t runningCount() const { return slots_.size() - freeSlots_.size(); }

    CallId CallAfter(float scaledSeconds, std::function<void()> call, const void* owner, std::string name = {});
    void CancelCalls(CallId id);
    void CancelCallsOwnedBy(const void* owner, std::string_view name = {}, bool anyName = true);
    bool HasPendingCall(const void* owner, std::string_view name, bool anyName) const;

    // Frame loop: call BeginFrame right after the clock advances, ResumeDue at the
    // routine step of the frame.
    void BeginFrame();
    void ResumeDue();

    // Used by the awaiters.
    void WaitFrame(RoutineId id, std::coroutine_handle<> leaf);
    void WaitScaled(RoutineId id, std::coroutine_handle<> leaf, double seconds);
    void WaitReal(RoutineId id, std::coroutine_handle<> leaf, double seconds);
    void SetLeaf(RoutineId id, std::coroutine_handle<> leaf);

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;
    // Links of a slot or timer in its owner's list (in index order).
    struct OwnerLinks {
        std::uint32_t previous = kNone;
        std::uint32_t next = kNone;
    };
    struct OwnerLists {
        std::uint32_t routines = kNone;  // the first slot
        std::uint32_t calls = kNone;     // the first timer
    };
    struct Slot {
        Routine::Handle root;
        std::coroutine_handle<> leaf;
        const void* owner = nullptr;
        OwnerLinks links;
        std::uint32_t generation = 0;
        bool inUse = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct Sleeper {
        double wake;
        std::uint64_t sequence;
        RoutineId id;
    };
    struct Timer {
        std::function<void()> call;
        std::string name;
        const void* owner = nullptr;
        OwnerLinks links;
        std::uint32_t generation = 0;
        bool inUse = false;
    };
    struct TimerEntry {
        double wake;
        std::uint64_t sequence;
        std::int64_t frame;
        CallId id;
    };

    template <typename Entry>
    static bool Later(const Entry& a, const Entry& b) {
        return a.wake != b.wake ? a.wake > b.wake : a.sequence > b.sequence;
    }

    Slot* Find(RoutineId id);
    const Slot* Find(RoutineId id) const;
    void Resume(RoutineId id);
    void Finish(std::uint32_t index);
    void WakeHeap(std::vector<Sleeper>& heap, double now);
    void RunTimers(double now);
    template <typename Item>
    void Link(std::vector<Item>& items, std::uint32_t OwnerLists::*list, std::uint32_t index);
    template <typename Item>
    void Unlink(std::vector<Item>& items, std::uint32_t OwnerLists::*list, std::uint32_t index);
    const OwnerLists* ListsOf(const void* owner) const;

    const Time& time_;
    Log& log_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Sleeper> scaledSleepers_;
    std::vector<Sleeper> realSleepers_;
    std::vector<RoutineId> nextFrame_;  // registered this frame: resume next frame
    std::vector<RoutineId> thisFrame_;  // registered before this frame: resume now
    std::vector<Timer> timers_;
    std::vector<std::uint32_t> freeTimers_;
    std::vector<TimerEntry> timerHeap_;
    std::uint64_t sequence_ = 0;
    // Owners with routines or calls; the nodes of owners that come and go (pooled bullets,
    // effects) are recycled, so a steady game allocates nothing for them.
    std::pmr::unsynchronized_pool_resource ownerNodes_;
    std::pmr::unordered_map<const void*, OwnerLists> owners_{&ownerNodes_};
};

}  // namespace engine
