/*
 * Passes pointer events to whichever receiver the installed finder returns at that moment. The
 * finder sits in one static slot, shared by the setter and the three event methods and emptied by
 * the engine reset.
 */
#include "engine/platform/Pointer.h"

#include "engine/ResetRegistry.h"

namespace engine {
namespace {

Pointer::ReceiverFinder& Finder() {
    static Pointer::ReceiverFinder finder = nullptr;
    return finder;
}

const StaticReset kReset(ResetLayer::Engine, "engine::Pointer", [] { Finder() = nullptr; });

PointerReceiver* Receiver() {
    // The finder runs anew for each event, so its answer is never cached here.
    return Finder() ? Finder()() : nullptr;
}

}  // namespace

void Pointer::SetReceiverFinder(ReceiverFinder finder) {
    Finder() = finder;
}

void Pointer::Down(Vector2 screen) {
    if (PointerReceiver* receiver = Receiver()) {
        receiver->PointerDown(screen);
    }
}

void Pointer::Move(Vector2 screen) {
    if (PointerReceiver* receiver = Receiver()) {
        receiver->PointerMove(screen);
    }
}

void Pointer::Up(Vector2 screen) {
    if (PointerReceiver* receiver = Receiver()) {
        receiver->PointerUp(screen);
    }
}

}  // namespace engine
