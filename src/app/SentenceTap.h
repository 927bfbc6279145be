// SentenceTap: on the track's text label, a tap on a sentence moves the track to it.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class MusicPlayer;

class SentenceTap : public engine::Component {
public:
    engine::Ref<MusicPlayer> musicPlayer;

    void OnClick() override;
};
