// SelectableSongItem: one entry of a list of games: the game's title, the length of its
// track and, for a bonus game, the bonus icon. It refers to the catalogue's own record.
#pragma once

#include <memory>
#include <string>

#include "catalogue/DataRecod.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
}

namespace toolkit {
class Label;
class Sprite;
}  // namespace toolkit

class SelectableSongItem : public engine::Component {
public:
    engine::Ref<toolkit::Label> labelTitle;
    engine::Ref<toolkit::Label> labelTime;
    engine::Ref<toolkit::Sprite> iconBonus;

    void SetData(DataRecodPtr dataRecod);
    // The same with the game's track already loaded (by LoadTrack), so that a list opens each
    // track once; null for a game whose track is missing.
    void SetData(DataRecodPtr dataRecod, const std::shared_ptr<const engine::AudioClip>& track);
    const DataRecodPtr& Data() const { return dataRecod_; }

    // Where a game's track is found in the current language: "Latvian/WhatIf".
    static std::string ClipPath(const DataRecod& dataRecod);
    // The game's track, or null when it is missing, a folder or damaged. A missing one is
    // logged once per path, as the clip loader logs a damaged one, so that a game that drops
    // out of the lists always says why.
    static std::shared_ptr<engine::AudioClip> LoadTrack(const DataRecod& dataRecod);

private:
    DataRecodPtr dataRecod_;
};
