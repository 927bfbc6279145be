// TextAnimation: a short floating label that pops in, rises 70 units and fades out at the end
// of its life. Floating texts are pooled by GuiBase: a text goes idle when it closes and is
// re-armed by Reset() when the pool hands it out again.
//
// The object carries this component; its label (usually a child) is what moves, scales and
// fades, so the object itself stays where it was placed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "util/Timer.h"

namespace toolkit {
class Label;
class Widget;
}  // namespace toolkit

class TextAnimation : public engine::Component {
public:
    std::vector<engine::Color> colors;
    engine::Ref<toolkit::Label> textLabel;
    engine::Ref<toolkit::Widget> back;
    bool alphaAnimations = true;
    float offsetMultiply = 1;
    bool followTarget = false;
    bool alive = false;
    Timer destroyTimer;
    int colorKind = 0;
    float animDuration = 1;
    std::function<void()> onFinished;
    // Shared by every text: staggers successive texts so that they do not cover each other.
    static int count;
    float startEffectAlpha = 1;
    float startAlpha = 1;

    // Arms the life timer for `animDuration` from now.
    virtual void StartStep();
    virtual void ResetAlpha();
    virtual void StartAnimation(bool follow);
    virtual ~TextAnimation() = default;

    void Reset() { StartStep(); }
    bool IsIdle() const { return !alive; }
    void Close();
    void SetText(const std::string& newText, bool resetAlpha);
    // Over a point of the scene; the text's own z stays 0 in its parent.
    void SetPosition(engine::Vector3 position);
    void UpdateInitialPosition(engine::Vector3 position) { SetPosition(position); }
    void SetColor(int newColor);
    // The font size, then a pop from 1.3 to 1 over a second.
    void SetFontSize(float f);
    // Where the next StartAnimation starts the label: the stagger of `count` and `colorKind`.
    engine::Vector3 StaggerOffset() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroyed() override;

private:
    void Finish();
};
