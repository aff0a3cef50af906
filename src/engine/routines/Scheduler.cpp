/*
 * Runs coroutines and delayed calls, both kept in reusable slots named by index and generation.
 * Start runs a routine at once up to its first wait; the wait queues its id for the next frame or
 * in a heap by wake time, and ResumeDue wakes what is due and then fires the timers. BeginFrame
 * has to come before ResumeDue, as it moves the frame waits to where ResumeDue reads them.
 * Stopping or cancelling leaves queued entries behind, which their old generation marks as stale.
 * Owners reach their routines and calls through lists linked by slot index.
 */
#include "engine/routines/Scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/time/Time.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
// Frame deltas arrive as floats, so 50 frames of 0.02 s add up to a hair under 1 s. A wait
// that is due within this margin is due now.
constexpr double kWakeTolerance = 1e-5;
}  // namespace

Scheduler::~Scheduler() {
    for (Slot& slot : slots_) {
        // Only the root is destroyed: a sub-step's Routine held in its parent's frame goes with
        // that frame.
        if (slot.inUse && slot.root) slot.root.destroy();
    }
}

RoutineId Scheduler::Start(Routine routine, const void* owner) {
    // Release passes the frame to the scheduler; otherwise `routine` would destroy it on leaving
    // this function. An empty routine gives an invalid id.
    Routine::Handle root = routine.Release();
    if (!root) return {};
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.root = root;
    slot.leaf = root;
    slot.owner = owner;
    slot.inUse = true;
    slot.running = false;
    slot.stopRequested = false;
    if (owner) Link(slots_, &OwnerLists::routines, index);  // none: never stopped by owner
    // Taken before Resume, which may end the routine and raise the slot's generation, or grow
    // slots_ and leave `slot` dangling. The id returned can therefore be stale already.
    const RoutineId id{index, slot.generation};
    root.promise().scheduler = this;
    root.promise().id = id;
    Resume(id);
    return id;
}

// The generation tells apart routines that used the same slot: {3, 0} finds nothing once slot 3
// has moved on to generation 1. The pointer holds only until slots_ grows.
Scheduler::Slot* Scheduler::Find(RoutineId id) {
    if (id.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[id.index];
    return slot.inUse && slot.generation == id.generation ? &slot : nullptr;
}

const Scheduler::Slot* Scheduler::Find(RoutineId id) const { return const_cast<Scheduler*>(this)->Find(id); }

bool Scheduler::IsRunning(RoutineId id) const { return Find(id) != nullptr; }

void Scheduler::Resume(RoutineId id) {
    Slot* slot = Find(id);
    // A coroutine that is already running must not be resumed again, so a nested call for the same
    // routine does nothing.
    if (!slot || slot->running) return;
    slot->running = true;
    // The innermost sub-step is the one that waits; resuming the root would carry it on before the
    // step it awaits has ended.
    std::coroutine_handle<> leaf = slot->leaf;
    leaf.resume();
    // The routine may have started others, so the slot vector may have moved.
    Slot& after = slots_[id.index];
    // The index still belongs to this routine: while `running` is set, Stop only leaves a request
    // and does not free the slot.
    after.running = false;
    if (after.root.done() || after.stopRequested) {
        // A sub-step's exception is rethrown in the routine that awaits it, so only one that got
        // out of the root is logged here.
        if (after.root.done() && after.root.promise().error) {
            try {
                std::rethrow_exception(after.root.promise().error);
            } catch (const std::exception& e) {
                log_.Error(std::string("routine ended by an exception: ") + e.what());
            } catch (...) {
                log_.Error("routine ended by an unknown exception");
            }
        }
        Finish(id.index);
    }
}

void Scheduler::Finish(std::uint32_t index) {
    // Unlinking needs the owner and the links, so it comes before they are cleared.
    if (slots_[index].owner) Unlink(slots_, &OwnerLists::routines, index);
    Slot& slot = slots_[index];
    Routine::Handle root = slot.root;
    slot.root = {};
    slot.leaf = {};
    slot.owner = nullptr;
    slot.inUse = false;
    slot.stopRequested = false;
    ++slot.generation;  // queued wake-ups for this routine are now stale
    freeSlots_.push_back(index);
    // Destroyed last, because the destructors of the routine's locals may start or stop routines.
    // By now the slot is free, the id is stale and `slot` is no longer used.
    if (root) root.destroy();
}

void Scheduler::Stop(RoutineId id) {
    Slot* slot = Find(id);
    if (!slot) return;
    if (slot->running) {
        // A routine that stops itself ends at its next wait; its frame cannot go while it runs.
        slot->stopRequested = true;
        return;
    }
    Finish(id.index);
}

// Puts the item at the head of its owner's list: linking 2 and then 5 reads back as 5, 2. The
// item's owner must be set beforehand; its lists are made on first use.
template <typename Item>
void Scheduler::Link(std::vector<Item>& items, std::uint32_t OwnerLists::*list, std::uint32_t index) {
    std::uint32_t& first = owners_[items[index].owner].*list;
    items[index].links = {kNone, first};
    if (first != kNone) items[first].links.previous = index;
    first = index;
}

template <typename Item>
void Scheduler::Unlink(std::vector<Item>& items, std::uint32_t OwnerLists::*list, std::uint32_t index) {
    const auto found = owners_.find(items[index].owner);
    if (found == owners_.end()) return;
    // Neighbours are joined around the item; when it has none before it, the owner's list starts
    // at the next one instead.
    const OwnerLinks links = items[index].links;
    (links.previous == kNone ? found->second.*list : items[links.previous].links.next) = links.next;
    if (links.next != kNone) items[links.next].links.previous = links.previous;
    items[index].links = {};
    // The owner's entry goes when both lists are empty, so owners_ holds only those with something
    // pending. Pointers from ListsOf end with it.
    if (found->second.routines == kNone && found->second.calls == kNone) owners_.erase(found);
}

const Scheduler::OwnerLists* Scheduler::ListsOf(const void* owner) const {
    const auto found = owners_.find(owner);
    return found == owners_.end() ? nullptr : &found->second;
}

void Scheduler::StopOwnedBy(const void* owner) {
    // Routines without an owner are never linked, so null has nothing to stop.
    if (!owner) return;
    const OwnerLists* lists = ListsOf(owner);
    if (!lists) return;
    // Ending a routine destroys its frame, which may start or stop others: the list is read
    // first, and ended in the order they hold their slots. An owner rarely has more than a few.
    std::array<RoutineId, 8> few;
    std::vector<RoutineId> many;
    std::size_t count = 0;
    for (std::uint32_t i = lists->routines; i != kNone; i = slots_[i].links.next, ++count) {
        const RoutineId id{i, slots_[i].generation};
        if (count < few.size()) {
            few[count] = id;
            continue;
        }
        // Up to eight ids need no allocation. The ninth copies the first eight to the vector, and
        // from there on ids are only added to it.
        if (many.empty()) many.assign(few.begin(), few.end());
        many.push_back(id);
    }
    const auto stop = [this](RoutineId* first, RoutineId* last) {
        std::sort(first, last, [](RoutineId a, RoutineId b) { return a.index < b.index; });
        // An id whose routine was ended by an earlier stop in this loop is stale, and Stop passes
        // over it.
        for (; first != last; ++first) Stop(*first);
    };
    if (many.empty()) {
        stop(few.data(), few.data() + count);
    } else {
        stop(many.data(), many.data() + many.size());
    }
}

void Scheduler::SetLeaf(RoutineId id, std::coroutine_handle<> leaf) {
    if (Slot* slot = Find(id)) slot->leaf = leaf;
}

void Scheduler::WaitFrame(RoutineId id, std::coroutine_handle<> leaf) {
    SetLeaf(id, leaf);
    nextFrame_.push_back(id);
}

void Scheduler::WaitScaled(RoutineId id, std::coroutine_handle<> leaf, double seconds) {
    if (seconds <= 0) return WaitFrame(id, leaf);
    SetLeaf(id, leaf);
    // The wake time is absolute: with the clock at 10 s, a wait of 2.5 s is due at 12.5.
    scaledSleepers_.push_back({time_.scaledClock() + seconds, sequence_++, id});
    std::push_heap(scaledSleepers_.begin(), scaledSleepers_.end(), Later<Sleeper>);
}

void Scheduler::WaitReal(RoutineId id, std::coroutine_handle<> leaf, double seconds) {
    if (seconds <= 0) return WaitFrame(id, leaf);
    SetLeaf(id, leaf);
    realSleepers_.push_back({time_.realClock() + seconds, sequence_++, id});
    std::push_heap(realSleepers_.begin(), realSleepers_.end(), Later<Sleeper>);
}

// ResumeDue has to run between two calls: whatever is still in thisFrame_ is dropped here, and its
// routines would not be woken.
void Scheduler::BeginFrame() {
    // What waited for "the next frame" during the last one is due in this one.
    thisFrame_.swap(nextFrame_);
    nextFrame_.clear();
}

void Scheduler::WakeHeap(std::vector<Sleeper>& heap, double now) {
    while (!heap.empty() && heap.front().wake <= now + kWakeTolerance) {
        std::pop_heap(heap.begin(), heap.end(), Later<Sleeper>);
        // The entry leaves the heap before its routine runs, since the routine may push its next
        // sleep onto this same heap.
        const RoutineId id = heap.back().id;
        heap.pop_back();
        Resume(id);
    }
}

void Scheduler::ResumeDue() {
    // Resumed routines queue their next frame waits in nextFrame_, never here.
    for (std::size_t i = 0; i < thisFrame_.size(); ++i) Resume(thisFrame_[i]);
    thisFrame_.clear();
    WakeHeap(scaledSleepers_, time_.scaledClock());
    WakeHeap(realSleepers_, time_.realClock());
    RunTimers(time_.scaledClock());
}

CallId Scheduler::CallAfter(float scaledSeconds, std::function<void()> call, const void* owner, std::string name) {
    std::uint32_t index;
    if (!freeTimers_.empty()) {
        index = freeTimers_.back();
        freeTimers_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(timers_.size());
        timers_.emplace_back();
    }
    Timer& timer = timers_[index];
    timer.call = std::move(call);
    timer.name = std::move(name);
    timer.owner = owner;
    timer.inUse = true;
    // Unlike routines, calls are linked under a null owner too, so CancelCallsOwnedBy and
    // HasPendingCall can find them.
    Link(timers_, &OwnerLists::calls, index);
    const CallId id{index, timer.generation};
    // Like a zero wait, a zero delay fires at the next frame's routine step at the earliest.
    const double wake = time_.scaledClock() + std::max(0.0f, scaledSeconds);
    // The frame is stored so that RunTimers can hold back a call set during the frame it is
    // running in.
    timerHeap_.push_back({wake, sequence_++, time_.frame(), id});
    std::push_heap(timerHeap_.begin(), timerHeap_.end(), Later<TimerEntry>);
    return id;
}

void Scheduler::CancelCalls(CallId id) {
    if (id.index >= timers_.size()) return;
    Timer& timer = timers_[id.index];
    if (!timer.inUse || timer.generation != id.generation) return;
    Unlink(timers_, &OwnerLists::calls, id.index);
    timer.call = nullptr;
    timer.name.clear();
    timer.owner = nullptr;
    timer.inUse = false;
    // The heap entry stays where it is; the new generation makes RunTimers skip it, even after the
    // slot is used again.
    ++timer.generation;
    freeTimers_.push_back(id.index);
}

void Scheduler::CancelCallsOwnedBy(const void* owner, std::string_view name, bool anyName) {
    const OwnerLists* lists = ListsOf(owner);
    if (!lists) return;
    // Cancelling unlinks the call and may drop the owner's lists: the next one is read first.
    for (std::uint32_t i = lists->calls; i != kNone;) {
        const Timer& t = timers_[i];
        const std::uint32_t next = t.links.next;
        if (anyName || t.name == name) CancelCalls({i, t.generation});
        i = next;
    }
}

bool Scheduler::HasPendingCall(const void* owner, std::string_view name, bool anyName) const {
    const OwnerLists* lists = ListsOf(owner);
    for (std::uint32_t i = lists ? lists->calls : kNone; i != kNone; i = timers_[i].links.next) {
        if (anyName || timers_[i].name == name) return true;
    }
    return false;
}

void Scheduler::RunTimers(double now) {
    const std::int64_t frame = time_.frame();
    // Calls set this frame are held aside until the loop is over: put back at once, they would
    // still be due and the loop would never end.
    std::vector<TimerEntry> laterFrame;
    while (!timerHeap_.empty() && timerHeap_.front().wake <= now + kWakeTolerance) {
        std::pop_heap(timerHeap_.begin(), timerHeap_.end(), Later<TimerEntry>);
        const TimerEntry entry = timerHeap_.back();
        timerHeap_.pop_back();
        if (entry.frame == frame) {
            laterFrame.push_back(entry);  // set this frame with no delay: due next frame
            continue;
        }
        if (entry.id.index >= timers_.size()) continue;
        Timer& timer = timers_[entry.id.index];
        if (!timer.inUse || timer.generation != entry.id.generation) continue;
        // The call is moved out and its slot freed before it runs. It may set new calls, which can
        // reuse the slot or grow timers_ and leave `timer` dangling, and HasPendingCall no longer
        // counts it.
        std::function<void()> call = std::move(timer.call);
        CancelCalls(entry.id);
        call();
    }
    for (const TimerEntry& entry : laterFrame) {
        timerHeap_.push_back(entry);
        std::push_heap(timerHeap_.begin(), timerHeap_.end(), Later<TimerEntry>);
    }
}

}  // namespace engine
