// Object and Ref<T>: identity for things in the scene, and weak handles to them.
//
// Every SceneObject and Component is an Object. An Object owns a small shared handle that
// points back at it; the Object's destructor clears the handle. A Ref<T> keeps the handle,
// not the object, so it reads as empty once its target is gone:
//
//     Ref<Label> title = ...;
//     if (title) title->SetText("...");   // skipped after the label was destroyed
//
// Keep Refs (never raw pointers) across frames. `->` and `*` on an empty Ref are a programmer's
// mistake and assert; test the Ref first wherever its target may be gone.
//
// Main thread only: the handle is cleared by the target's destructor without any locking, so
// a Ref must never be read on another thread (the audio device's, a decoder's).
#pragma once

#include <cassert>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
struct ObjectHandle {
    Object* target = nullptr;  // not owned; cleared by ~Object
};
}  // namespace detail

class Object {
public:
    Object() = default;
    virtual ~Object() {
        if (handle_) {
            handle_->target = nullptr;
        }
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Made with the first Ref: most objects of a built subtree are never referred to.
    const std::shared_ptr<detail::ObjectHandle>& Handle() const {
        if (!handle_) {
            handle_ = std::make_shared<detail::ObjectHandle>(
                detail::ObjectHandle{const_cast<Object*>(this)});
        }
        return handle_;
    }

private:
    mutable std::shared_ptr<detail::ObjectHandle> handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? AsObject(target)->Handle() : nullptr) {}
    Ref(T& target) : handle_(AsObject(&target)->Handle()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (!handle_ || !handle_->target) {
            return nullptr;
        }
        return static_cast<T*>(handle_->target);
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* target = Get();
        assert(target && "Ref: -> on an empty handle; test the Ref first");
        return target;
    }
    T& operator*() const {
        T* target = Get();
        assert(target && "Ref: * on an empty handle; test the Ref first");
        return *target;
    }

    // Same target (two empty Refs are equal).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    void Reset() { handle_.reset(); }

private:
    static const Object* AsObject(const T* target) { return target; }
    std::shared_ptr<detail::ObjectHandle> handle_;
};

}  // namespace engine
