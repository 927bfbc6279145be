/*
 * Fills a list entry from a catalogue record and its track, which is looked up under the current
 * language. The one-argument SetData loads the clip and hands it to the two-argument one, which
 * alone writes to the labels and the icon. LoadTrack also reports a missing file; the set of paths
 * already reported is shared by all items and emptied by the App reset.
 */
#include "app/SelectableSongItem.h"

#include <set>

#include "app/LabelKey.h"
#include "app/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "toolkit/Label.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Sprite.h"

namespace {

std::set<std::string>& ReportedMissing() {
    static std::set<std::string> paths;
    return paths;
}

const engine::StaticReset kReset(engine::ResetLayer::App, "SelectableSongItem",
                                 [] { ReportedMissing().clear(); });

}  // namespace

std::shared_ptr<engine::AudioClip> SelectableSongItem::LoadTrack(const DataRecod& dataRecod) {
    const std::string path = ClipPath(dataRecod);
    auto clip = SoundManager::LoadAudioClipFromResources(path);
    // A damaged file is logged by the loader; one that is not there at all only here.
    if (!clip && !engine::Resources::FindFile(path, {".ogg"}) &&
        ReportedMissing().insert(path).second) {
        engine::Log::Error("AudioClip: cannot find " + path + ".ogg", "Audio");
    }
    return clip;
}

std::string SelectableSongItem::ClipPath(const DataRecod& dataRecod) {
    // The path has no extension: LoadTrack adds ".ogg" itself for its file check and its message.
    return toolkit::LocalizationTable::Language() + "/" + dataRecod.Id;
}

void SelectableSongItem::SetData(DataRecodPtr dataRecod) {
    std::shared_ptr<const engine::AudioClip> track;
    if (dataRecod) {
        track = SoundManager::LoadAudioClipFromResources(ClipPath(*dataRecod));
    }
    // The record is moved only here, after its path has been read.
    SetData(std::move(dataRecod), track);
}

void SelectableSongItem::SetData(DataRecodPtr dataRecod,
                                 const std::shared_ptr<const engine::AudioClip>& clip) {
    dataRecod_ = std::move(dataRecod);
    if (!dataRecod_) {
        return;
    }
    SetLabelKey(labelTitle.Get(), dataRecod_->TrackId());
    // The title is already set by now; without a clip the length and the bonus icon are left as
    // they are.
    if (!clip) {
        engine::Log::Error("Audio clip not found! Skipping...", Name());
        return;
    }
    if (labelTime) {
        labelTime->SetText(MusicPlayer::GetSecondsAsTime(static_cast<float>(clip->Length())));
    }
    if (dataRecod_->IsBonus && iconBonus) {
        iconBonus->Owner().SetActive(true);
    }
}
