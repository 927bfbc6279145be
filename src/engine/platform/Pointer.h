// Pointer: the mouse or the finger, as the backend reports it, in screen pixels (origin top
// left, y down).
//
// The backend calls Down / Move / Up as events arrive, during the frame's input step. They go
// to the receiver that the interface layer installs (its UI camera); with none installed they
// are dropped. The engine itself does nothing with taps.
#pragma once

#include "engine/Math.h"

namespace engine {

class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual void PointerDown(Vector2 screen) = 0;
    virtual void PointerMove(Vector2 screen) = 0;
    virtual void PointerUp(Vector2 screen) = 0;
};

class Pointer {
public:
    // Asked at every event for the receiver of the moment (nullptr: nobody listens), so that a
    // receiver that goes away is never called.
    using ReceiverFinder = PointerReceiver* (*)();
    static void SetReceiverFinder(ReceiverFinder finder);

    static void Down(Vector2 screen);
    static void Move(Vector2 screen);
    static void Up(Vector2 screen);
};

}  // namespace engine
