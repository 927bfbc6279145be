// Event<Args...>: a multicast list of callbacks.
//
// Add returns a token for removal; a ScopedConnection removes its handler when it goes out of
// scope, and is safe to outlive the event. Raise calls a snapshot of the list, so a handler
// may add or remove handlers (itself included) while the event is being raised; a handler
// removed during a raise is not called afterwards in that raise.
#pragma once

#include <algorithm>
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

    // The list is made with the first handler: most widgets' events never get one.
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Handler handler) {
        if (!state_) {
            state_ = std::make_shared<State>();
        }
        const std::uint64_t id = ++state_->lastId;
        state_->slots.push_back({id, std::make_shared<Slot>(Slot{std::move(handler), true})});
        return EventToken{id};
    }

    [[nodiscard]] ScopedConnection Connect(Handler handler) {
        EventToken token = Add(std::move(handler));
        return ScopedConnection(std::weak_ptr<detail::EventStateBase>(state_), token);
    }

    void Remove(EventToken token) {
        if (state_) {
            state_->Remove(token.id);
        }
    }

    void Raise(Args... args) const {
        if (!state_) {
            return;
        }
        std::vector<std::shared_ptr<Slot>> snapshot;
        snapshot.reserve(Count());
        for (const Entry& entry : state_->slots) {
            if (entry.slot) {
                snapshot.push_back(entry.slot);
            }
        }
        for (const auto& slot : snapshot) {
            if (slot->alive) {
                slot->handler(args...);
            }
        }
    }

    bool HasSubscribers() const { return Count() != 0; }
    std::size_t Count() const { return state_ ? state_->slots.size() - state_->removed : 0; }
    void Clear() {
        if (!state_) {
            return;
        }
        for (Entry& entry : state_->slots) {
            if (entry.slot) {
                entry.slot->alive = false;
            }
        }
        state_->slots.clear();
        state_->removed = 0;
    }

private:
    struct Slot {
        Handler handler;
        bool alive;
    };
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Slot> slot;  // empty once removed
    };
    struct State : detail::EventStateBase {
        // In the order they were added, so by id. A removed handler goes at once (a raise
        // under way holds its own copy); its place stays, empty, until the empty ones
        // outnumber the rest, so that a long list whose entries each let go of an event
        // costs a step an entry rather than a pass over the list an entry.
        std::vector<Entry> slots;
        std::size_t removed = 0;
        std::uint64_t lastId = 0;
        void Remove(std::uint64_t id) override {
            const auto it = std::lower_bound(
                slots.begin(), slots.end(), id,
                [](const Entry& entry, std::uint64_t key) { return entry.id < key; });
            if (it == slots.end() || it->id != id || !it->slot) {
                return;
            }
            // Let go of it last: what its handler held may remove other handlers.
            const std::shared_ptr<Slot> gone = std::move(it->slot);
            gone->alive = false;
            if (++removed * 2 > slots.size()) {
                std::erase_if(slots, [](const Entry& entry) { return !entry.slot; });
                removed = 0;
            }
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine
