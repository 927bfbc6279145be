/*
 * Turns each co_await into a RoutineWait record in the promise, which the scene polls to decide
 * when to resume. Also stops routines through weak handles and logs exceptions that escape a
 * routine's body.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/Log.h"
#include "engine/core/Component.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

std::suspend_always Wait(RoutineWait& wait, RoutineWait::Kind kind, double at = 0,
                         std::function<bool()> condition = {}) {
    wait.kind = kind;
    wait.at = at;
    wait.condition = std::move(condition);
    // Clears what an earlier job wait left behind; the job overload sets its own test after this
    // returns.
    wait.gone = {};
    wait.suspendedFrame = Time::FrameCount();
    return {};
}

}  // namespace

bool RoutineHandle::IsRunning() const {
    const auto state = state_.lock();
    return state && !state->stopped && !state->routine.Done();
}

void RoutineHandle::Stop() {
    if (const auto state = state_.lock()) {
        state->stopped = true;
        // A routine that stops itself is still on the call stack, so its frame cannot be freed
        // here; Scene::Resume frees it once control is back.
        if (!state->executing) {
            state->routine = {};
        }
    }
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type. Both handlers swallow it, so resume() returns normally
        // to the scene.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what(),
                   owner ? owner->Name() : std::string());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception",
                   owner ? owner->Name() : std::string());
    }
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    return Wait(wait, RoutineWait::Kind::NextFrame);
}

std::suspend_always Routine::promise_type::await_transform(Seconds delay) {
    return Wait(wait, RoutineWait::Kind::GameTime, Time::GameTime() + delay.seconds);
}

std::suspend_always Routine::promise_type::await_transform(RealSeconds delay) {
    return Wait(wait, RoutineWait::Kind::RealTime, Time::RealTime() + delay.seconds);
}

std::suspend_always Routine::promise_type::await_transform(Until until) {
    return Wait(wait, RoutineWait::Kind::Condition, 0, std::move(until.condition));
}

std::suspend_always Routine::promise_type::await_transform(Routine child) {
    RoutineHandle handle = owner ? owner->StartRoutine(std::move(child)) : RoutineHandle{};
    // A child ended by an exception also counts as not running, so the parent resumes either way.
    // Without an owner the handle is empty and the wait is over at the next check.
    return Wait(wait, RoutineWait::Kind::Condition, 0, [handle] { return !handle.IsRunning(); });
}

}  // namespace engine
