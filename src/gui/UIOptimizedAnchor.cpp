/*
 * Turns the platform's safe area into an offset for an anchor, depending on the side it sits on.
 * FixRespectSafeArea reads the safe area and the resize factor, lets OffsetFor work out the inset
 * in pixels, and stores it in root units on top of the design offset. Placing is left to the base
 * anchor's OnActivated, so the offset has to be computed before that call. One shared event
 * carries resize notifications to the anchors that are active.
 */
#include "gui/UIOptimizedAnchor.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/ResetRegistry.h"
#include "engine/core/SceneObject.h"
#include "gui/GuiBase.h"
#include "toolkit/Root.h"

namespace {

engine::Event<>& ResizeEvent() {
    // Created on first use, so code that runs during static initialization can already reach it.
    static engine::Event<> event;
    return event;
}

const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "UIOptimizedAnchor",
                                 [] { ResizeEvent().Clear(); });

// Halves go to the even neighbour, as the platform rounds.
int RoundEven(float value) {
    // Relies on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

// Past this a safe area was never set: the inset is taken as none.
constexpr int kNoInset = 100001;

}  // namespace

engine::Event<>& UIOptimizedAnchor::ScreenResized() {
    return ResizeEvent();
}

void UIOptimizedAnchor::OnResize() {
    if (ResizeEvent().HasSubscribers()) {
        ResizeEvent().Raise();
    }
}

float UIOptimizedAnchor::ResizeKoef() {
    GuiBase::UpdateResizeKoef();
    return GuiBase::resizeKoef;
}

engine::ScreenRect UIOptimizedAnchor::SafeAreaFromTop() {
    const engine::Platform& platform = engine::Platform::Current();
    const engine::ScreenRect safe = platform.SafeArea();
    const float height = static_cast<float>(platform.Facts().screenHeight);
    // The platform counts y from the bottom. On a screen 1000 high, an area at y 30 with height
    // 900 starts 1000 - 930 = 70 below the top.
    return {safe.x, height - (safe.y + safe.height), safe.width, safe.height};
}

// Insets are rounded to whole root units first and then scaled back to pixels. For a 1242 x 2688
// screen, a safe area at y 102 with height 2454 and k = 2, the insets are 51 at the top and 66 at
// the bottom, so Top gives y = -102 and Bottom gives y = 132.
engine::Vector2 UIOptimizedAnchor::OffsetFor(Side side, const engine::ScreenRect& safe,
                                             float screenWidth, float screenHeight, float k) {
    const float rootHeight = screenHeight / k;
    // Equals 1 / k for a real screen; a zero height gives 0 and so no insets, instead of dividing
    // by zero.
    const float a = screenHeight > 0 ? rootHeight / screenHeight : 0;
    const int fromTop = RoundEven(safe.y * a);
    int top = -fromTop;  // negative: it moves content down
    const int left = RoundEven(safe.x * a);
    int bottom = RoundEven((screenHeight - (safe.y + safe.height)) * a);
    const int right = RoundEven((screenWidth - (safe.x + safe.width)) * a);
    if (fromTop >= kNoInset) {
        top = 0;
    }
    if (bottom >= kNoInset) {
        bottom = 0;
    }
    // The halving is done in integers and drops the fraction toward zero: (-51 + 66) / 2 is 7,
    // which makes 14 pixels at k = 2.
    const float midY = k * static_cast<float>((top + bottom) / 2);
    const float midX = k * static_cast<float>((left - right) / 2);
    const float kLeft = k * static_cast<float>(left);
    // Negated because moving in from the right edge means going left.
    const float kRight = -k * static_cast<float>(right);
    const float kTop = k * static_cast<float>(top);
    const float kBottom = k * static_cast<float>(bottom);
    switch (side) {
        case Side::BottomLeft:
            return {kLeft, kBottom};
        case Side::Left:
            return {kLeft, midY};
        case Side::TopLeft:
            return {kLeft, kTop};
        case Side::Top:
            return {midX, kTop};
        case Side::TopRight:
            return {kRight, kTop};
        case Side::Right:
            return {kRight, midY};
        case Side::BottomRight:
            return {kRight, kBottom};
        case Side::Bottom:
            return {midX, kBottom};
        case Side::Center:
            return {midX, midY};
    }
    return {};
}

std::string UIOptimizedAnchor::DiagnosticText(const engine::ScreenRect& safe, float k) {
    const engine::Platform& platform = engine::Platform::Current();
    const engine::PlatformFacts& facts = platform.Facts();
    int displayWidth = 0;
    int displayHeight = 0;
    platform.DisplayResolution(displayWidth, displayHeight);
    const auto rect = [](float x, float y, float width, float height) {
        std::ostringstream text;
        text << "(x:" << x << ", y:" << y << ", width:" << width << ", height:" << height << ")";
        return text.str();
    };
    std::ostringstream text;
    text << "Screen size: " << facts.screenWidth << " x " << facts.screenHeight << " DPI "
         << facts.dpi << "\r\nCurrent: " << displayWidth << " x " << displayHeight
         << "\r\n\r\nUIRoot size: " << facts.screenWidth / k << " x " << facts.screenHeight / k
         << "\r\n\r\nSafe area: " << rect(safe.x, safe.y, safe.width, safe.height)
         << "\r\nSafe area MULT: " << rect(safe.x / k, safe.y / k, safe.width / k, safe.height / k)
         << "\r\n";
    return text.str();
}

void UIOptimizedAnchor::FixRespectSafeArea(bool forced) {
    if (!respectSafeArea && !forced) {
        return;
    }
    const engine::ScreenRect safe = SafeAreaFromTop();
    const float k = ResizeKoef();
    const engine::PlatformFacts& facts = engine::Platform::Current().Facts();
    if (toolkit::Label* label = debugLabel.Get()) {
        label->SetText(DiagnosticText(safe, k));
    }
    // safeOffset_ stays in pixels for SafeAreaPixelOffset(), while pixelOffset below holds root
    // units.
    safeOffset_ = OffsetFor(side, safe, static_cast<float>(facts.screenWidth),
                            static_cast<float>(facts.screenHeight), k);
    // The toolkit's anchor offsets in root units, the inset is in pixels.
    pixelOffset = {designOffset.x + safeOffset_.x / k, designOffset.y + safeOffset_.y / k};
}

void UIOptimizedAnchor::UpdateAnchor() {
    FixRespectSafeArea(false);
    // Placed once more, at this frame's layout stage.
    toolkit::Anchor::OnActivated();
}

void UIOptimizedAnchor::Start() {
    runOnlyOnce = true;
    FixRespectSafeArea(false);
}

void UIOptimizedAnchor::OnActivated() {
    // Placed once each time it shows; the screen-resize notification places it again.
    runOnlyOnce = true;
    // The offset must be current before the base class places the anchor.
    FixRespectSafeArea(false);
    toolkit::Anchor::OnActivated();
    resize_ = ResizeEvent().Connect([this] { UpdateAnchor(); });
}

void UIOptimizedAnchor::Update() {
    // Refreshes the offset only; no placing is asked for here.
    FixRespectSafeArea(false);
}

void UIOptimizedAnchor::OnDeactivated() {
    // The handler captures `this`, so it is dropped as soon as the anchor stops being active.
    resize_.Disconnect();
    toolkit::Anchor::OnDeactivated();
}
