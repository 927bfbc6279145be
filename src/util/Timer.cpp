/*
 * Gives the countdowns their clock readings, narrowed to float, and their time-left text.
 */
#include "util/Timer.h"

#include "engine/time/Time.h"
#include "util/Utils.h"

std::string TimerLeftString(float left) {
    // Cuts rather than rounds: 59.9 shows as 0:59.
    const int seconds = static_cast<int>(left);
    return std::to_string(seconds / 60) + ":" + Utils::Format00(seconds % 60);
}

float GameClock::Now() {
    return static_cast<float>(engine::Time::GameTime());
}

float RealClock::Now() {
    return static_cast<float>(engine::Time::RealTime());
}
