#include "app/script/ScreenReport.h"

#include "engine/ResetRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/store/PreferenceStore.h"
#include "toolkit/Label.h"
#include "toolkit/Root.h"
#include "toolkit/Sprite.h"
#include "toolkit/TextLayout.h"

namespace {

ScreenReport::Extra& ExtraSlot() {
    static ScreenReport::Extra extra;
    return extra;
}

const engine::StaticReset kReset(engine::ResetLayer::App, "ScreenReport",
                                 [] { ExtraSlot() = nullptr; });

bool NameHas(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

}  // namespace

void ScreenReport::SetExtra(Extra extra) {
    ExtraSlot() = std::move(extra);
}

nlohmann::json ScreenReport::Build() {
    nlohmann::json report;
    report["screens"] = nlohmann::json::array();
    report["labels"] = nlohmann::json::array();
    report["sprites"] = nlohmann::json::array();
    report["timeLabel"] = nullptr;
    for (toolkit::Root* root : toolkit::Root::All()) {
        engine::SceneObject& top = root->Owner();
        for (std::size_t i = 0; i < top.ChildCount(); ++i) {
            if (top.Child(i).ActiveInHierarchy()) {
                report["screens"].push_back(top.Child(i).Name());
            }
        }
        for (toolkit::Widget* widget : root->WidgetsInDrawOrder()) {
            if (widget->FinalColor().a <= 0) {
                continue;
            }
            const std::string path = widget->Owner().Path();
            if (auto* label = dynamic_cast<toolkit::Label*>(widget)) {
                const std::string text =
                    label->SupportsMarkup() ? toolkit::StripMarkup(label->Text()) : label->Text();
                report["labels"].push_back({{"path", path}, {"text", text}});
                if (NameHas(widget->Owner().Name(), "TimeLabel") ||
                    NameHas(widget->Owner().Name(), "timeLabel")) {
                    report["timeLabel"] = text;
                }
            } else if (auto* sprite = dynamic_cast<toolkit::Sprite*>(widget)) {
                report["sprites"].push_back({{"path", path}, {"sprite", sprite->SpriteName()}});
            }
        }
    }
    nlohmann::json preferences = nlohmann::json::object();
    for (const auto& entry : engine::PreferenceStore::Entries()) {
        std::visit([&](const auto& value) { preferences[entry.key] = value; }, entry.value);
    }
    report["preferences"] = preferences;
    if (ExtraSlot()) {
        ExtraSlot()(report);
    }
    return report;
}
