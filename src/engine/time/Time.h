// Time: the frame loop's view of time.
//
// Real time is what the backend's clock says since start-up. Game time advances by each
// frame's real duration times the time scale, so it stops while the scale is 0 (the app is
// paused behind an ad, say). A single frame never adds more than kMaxFrameDelta of game time,
// so that a stall (a debugger break, a slow disk) does not make everything jump.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr double kMaxFrameDelta = 1.0 / 3.0;

    // Game time in seconds since start-up (scaled).
    static double GameTime() { return gameTime_; }
    // Game seconds that the current frame added.
    static double DeltaTime() { return deltaTime_; }
    // Real seconds between the start of the previous frame and this one.
    static double RealDeltaTime() { return realDeltaTime_; }
    // Real seconds since start-up; read live from the clock, so it moves within a frame too.
    static double RealTime();
    static double Scale() { return scale_; }
    static void SetScale(double scale);
    // Frames begun so far; the first frame is number 1.
    static std::int64_t FrameCount() { return frameCount_; }

    // Called by the frame loop at the start of every frame with the clock's time.
    static void BeginFrame(double realNow);

    static void SetClock(const class Clock* clock);
    static void Reset();

private:
    static double gameTime_;
    static double deltaTime_;
    static double realDeltaTime_;
    static double lastFrameReal_;
    static double scale_;
    static std::int64_t frameCount_;
};

}  // namespace engine
