// Event<Args...>: a multicast list of callbacks.
//
// Add returns a token for removal; a ScopedConnection removes its handler when it goes out of
// scope, and is safe to outlive the event. Raise calls a snapshot of the list, so a handler
// may add or remove handlers (itself included) while the event is being raised; a handler
// removed during a raise is not called afterwards in that raise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct EventStateBase {
    virtual ~EventStateBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};
}  // namespace detail

class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(std::weak_ptr<detail::EventStateBase> state, EventToken token)
        : state_(std::move(state)), token_(token) {}
    ScopedConnection(ScopedConnection&& other) noexcept { *this = std::move(other); }
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            state_ = std::move(other.state_);
            token_ = other.token_;
            other.token_ = {};
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { Disconnect(); }

    void Disconnect() {
        if (auto state = state_.lock(); state && token_) {
            state->Remove(token_.id);
        }
        state_.reset();
        token_ = {};
    }
    bool Connected() const { return token_ && !state_.expired(); }

private:
    std::weak_ptr<detail::EventStateBase> state_;
    EventToken token_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{++state_->lastId, std::move(handler), true});
        state_->slots.push_back(slot);
        return EventToken{slot->id};
    }

    [[nodiscard]] ScopedConnection Connect(Handler handler) {
        EventToken token = Add(std::move(handler));
        return ScopedConnection(std::weak_ptr<detail::EventStateBase>(state_), token);
    }

    void Remove(EventToken token) { state_->Remove(token.id); }

    void Raise(Args... args) const {
        const auto snapshot = state_->slots;
        for (const auto& slot : snapshot) {
            if (slot->alive) {
                slot->handler(args...);
            }
        }
    }

    bool HasSubscribers() const { return !state_->slots.empty(); }
    std::size_t Count() const { return state_->slots.size(); }
    void Clear() {
        for (auto& slot : state_->slots) {
            slot->alive = false;
        }
        state_->slots.clear();
    }

private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
        bool alive;
    };
    struct State : detail::EventStateBase {
        std::vector<std::shared_ptr<Slot>> slots;
        std::uint64_t lastId = 0;
        void Remove(std::uint64_t id) override {
            std::erase_if(slots, [id](const std::shared_ptr<Slot>& slot) {
                if (slot->id != id) {
                    return false;
                }
                slot->alive = false;
                return true;
            });
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
