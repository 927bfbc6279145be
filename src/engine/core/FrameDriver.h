// FrameDriver: runs frames on demand, for whoever drives the app from outside a window (a
// script, a test). The headless backend is one; code above the engine uses this interface so
// that it never needs to know which backend runs it.
#pragma once

#include <functional>
#include <optional>

namespace engine {

class FrameLoop;
class Scene;

class FrameDriver {
public:
    virtual ~FrameDriver() = default;

    virtual Scene& GetScene() = 0;
    virtual FrameLoop& Loop() = 0;
    // How much time each frame of Step and Advance moves on; long unattended runs (a soak)
    // change it for a while to take fewer, coarser frames.
    virtual double FrameSeconds() const = 0;
    virtual void SetFrameSeconds(double seconds) = 0;
    // Runs `frames` frames.
    virtual void Step(int frames = 1) = 0;
    // Runs frames until `seconds` of the driver's time have passed.
    virtual void Advance(double seconds) = 0;
    // Runs one frame, then more while `busy` says so; false when still busy after
    // `realSeconds` of real time (the driver's own default when not given).
    virtual bool StepWhile(const std::function<bool()>& busy,
                           std::optional<double> realSeconds = {}) = 0;
};

}  // namespace engine
