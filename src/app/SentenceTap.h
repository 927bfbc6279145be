// SentenceTap: on the track's text label, a tap on a sentence moves the track to it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MusicPlayer;

class SentenceTap : public engine::Component {
public:
    engine::Ref<MusicPlayer> musicPlayer;

    void OnClick() override;
};
