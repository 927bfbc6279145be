#include "app/SelectableSongItem.h"

#include "app/LabelKey.h"
#include "app/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "toolkit/Label.h"
#include "toolkit/LocalizationTable.h"
#include "toolkit/Sprite.h"

std::string SelectableSongItem::ClipPath(const DataRecod& dataRecod) {
    return toolkit::LocalizationTable::Language() + "/" + dataRecod.Id;
}

void SelectableSongItem::SetData(DataRecodPtr dataRecod) {
    dataRecod_ = std::move(dataRecod);
    if (!dataRecod_) {
        return;
    }
    SetLabelKey(labelTitle.Get(), dataRecod_->TrackId());
    const auto clip = SoundManager::LoadAudioClipFromResources(ClipPath(*dataRecod_));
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
