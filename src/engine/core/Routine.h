// Routine: a background task written as a C++20 coroutine.
//
//     engine::Routine Blink(Ref<Sprite> sprite) {
//         while (sprite) {
//             sprite->SetVisible(!sprite->Visible());
//             co_await engine::Seconds{0.5};
//         }
//     }
//     ...
//     StartRoutine(Blink(mySprite));   // from a component
//
// A routine runs at once up to its first co_await, then once a frame after Update, whenever
// what it waits for has come: NextFrame{} (the next frame), Seconds{t} (t seconds of game
// time, which stand still at time scale 0), RealSeconds{t} (real time), Until{predicate}
// (checked once a frame), another Routine (started on the same component, resumed after it
// ends), or a job: an engine::Object with `bool IsDone() const` (a web request, say), or
// anything whose `AwaitTarget()` names such a job (nullptr: nothing to wait for). A routine
// holds a job by weak handle, never by reference: when the job is freed or replaced while the
// routine waits, the routine ends with a log line instead of reading freed memory. A routine
// never resumes twice in one frame. It belongs to the component that started it and stops for good
// when that component's object is deactivated or destroyed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/compat/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;

struct NextFrame {};
struct Seconds {
    double seconds;
};
struct RealSeconds {
    double seconds;
};
struct Until {
    std::function<bool()> condition;
};

// A job that a routine can wait on and that tells when it is gone.
template <class T>
concept Waitable = std::is_base_of_v<Object, T> && requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

// Something that hands over the job to wait on (a wrapper around a request, say).
template <class T>
concept HasAwaitTarget = requires(const T& t) {
    {t.AwaitTarget()};
};

class Routine;

// A weak view of a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    void Stop();

private:
    friend class Scene;
    struct State;
    explicit RoutineHandle(std::weak_ptr<State> state) : state_(std::move(state)) {}
    std::weak_ptr<State> state_;
};

struct RoutineWait {
    enum class Kind { None, NextFrame, GameTime, RealTime, Condition };
    Kind kind = Kind::None;
    double at = 0;
    std::function<bool()> condition;
    // For a job: true once the job is gone, and the routine must end rather than resume.
    std::function<bool()> gone;
    std::int64_t suspendedFrame = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Component* owner = nullptr;  // set when started; the owner outlives its routines

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(Seconds wait);
        std::suspend_always await_transform(RealSeconds wait);
        std::suspend_always await_transform(Until wait);
        std::suspend_always await_transform(Routine child);
        template <Waitable T>
        std::suspend_always await_transform(const T& job) {
            const Ref<const T> held(job);
            std::suspend_always suspend =
                await_transform(Until{[held] { return !held || held->IsDone(); }});
            wait.gone = [held] { return !held; };
            return suspend;
        }
        template <HasAwaitTarget T>
        std::suspend_always await_transform(const T& wrapper) {
            if (const auto* job = wrapper.AwaitTarget()) {
                return await_transform(*job);
            }
            return await_transform(NextFrame{});
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

private:
    friend class Scene;
    explicit Routine(Handle handle) : handle_(handle) {}
    void Release() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

struct RoutineHandle::State {
    Routine routine;
    Ref<Component> owner;
    bool stopped = false;
    bool executing = false;
};

}  // namespace engine
