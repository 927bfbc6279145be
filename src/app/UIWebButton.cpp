/*
 * Connects the button at start-up so that a tap hands url to the platform.
 */
#include "app/UIWebButton.h"

#include "engine/Log.h"
#include "engine/platform/Platform.h"
#include "toolkit/Button.h"

void UIWebButton::Start() {
    if (!button) {
        engine::Log::Warning("UIWebButton: no button to open " + url, Name());
        return;
    }
    // The button may outlive this component, hence the tested Ref.
    button->SetOnClick([self = engine::Ref<UIWebButton>(this)] {
        if (self) {
            self->OpenURL();
        }
    });
}

void UIWebButton::OpenURL() {
    engine::Log::Info("Press url!", Name());
    engine::Platform::Current().OpenUrl(url);
}
