/*
 * Copies the key's current text into the label on the same object upon activation, on a key change
 * while active and on each OnLocalize; an empty key or absent label changes nothing.
 */
#include "toolkit/Localize.h"

#include "engine/core/SceneObject.h"
#include "toolkit/Label.h"
#include "toolkit/LocalizationTable.h"

namespace toolkit {

void Localize::SetKey(const std::string& key) {
    key_ = key;
    if (IsActiveAndEnabled()) {
        Refresh();
    }
}

void Localize::Refresh() {
    if (key_.empty()) {
        return;
    }
    if (Label* label = GetComponent<Label>()) {
        label->SetText(LocalizationTable::Get(key_));
    }
}

void Localize::OnActivated() {
    languageChanged_ = LocalizationTable::OnLocalize().Connect([this] { Refresh(); });
    Refresh();
}

void Localize::OnDeactivated() {
    languageChanged_.Disconnect();
}

}  // namespace toolkit
