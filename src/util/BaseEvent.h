// Names of a generic event mechanism and its callback types. Nothing in the app raises or
// listens to them yet.
#pragma once

#include <functional>

struct BaseEvent {
    static constexpr const char* READY = "ready";
    static constexpr const char* LOADED = "loaded";
    static constexpr const char* FAILED = "failed";
    static constexpr const char* CHANGED = "changed";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* INITIALIZED = "initialized";
    static constexpr const char* NO = "no";
    static constexpr const char* YES = "yes";
    static constexpr const char* OPEN = "open";
    static constexpr const char* CLOSED = "close";
    static constexpr const char* CLICK = "click";
    static constexpr const char* DOUBLE_CLICK = "double_click";
    static constexpr const char* ANIMATION_STARTED = "animation_started";
    static constexpr const char* ANIMATION_COMPLETE = "animation_complete";
};

struct DataEventDelegates {
    using EventHandlerFunction = std::function<void()>;
    using DataEventHandlerFunction = std::function<void(const BaseEvent&)>;
};
