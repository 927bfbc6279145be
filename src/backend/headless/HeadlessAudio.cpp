/*
 * Hands each rendered block to the WAV writer and then to the tap, if one is set.
 */
#include "backend/headless/HeadlessAudio.h"

#include "engine/Log.h"

namespace headless {

HeadlessAudio::HeadlessAudio(const VirtualClock& clock) : SilentAudioDevice(&clock, kRate) {}

bool HeadlessAudio::RecordTo(const std::filesystem::path& file) {
    if (!wav_.Open(file, kRate)) {
        engine::Log::Error("HeadlessAudio: cannot write " + file.string(), "Audio");
        return false;
    }
    return true;
}

void HeadlessAudio::StopRecording() {
    wav_.Close();
}

void HeadlessAudio::OnRendered(const float* samples, int frames) {
    // Needs no test for a running recording, as the writer ignores blocks while no file is open.
    wav_.Write(samples, frames);
    if (tap_) {
        tap_(samples, frames);
    }
}

}  // namespace headless
