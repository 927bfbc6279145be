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
// ends), or anything with `bool IsDone() const` (a web request, say). A routine never resumes
// twice in one frame. It belongs to the component that started it and stops for good when that
// component's object is deactivated or destroyed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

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

template <class T>
concept Waitable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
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
        std::suspend_always await_transform(const T& waitable) {
            return await_transform(Until{[&waitable] { return waitable.IsDone(); }});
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
