/*
 * Keeps a label's key in its Localize component: setting a key adds the component if it is
 * missing, while reading one never does.
 */
#include "app/LabelKey.h"

#include "engine/core/SceneObject.h"
#include "toolkit/Label.h"
#include "toolkit/Localize.h"

void SetLabelKey(toolkit::Label* label, const std::string& key) {
    if (!label) {
        return;
    }
    auto* localize = label->GetComponent<toolkit::Localize>();
    if (!localize) {
        localize = &label->Owner().AddComponent<toolkit::Localize>();
    }
    localize->SetKey(key);
}

std::string LabelKeyOf(const toolkit::Label* label) {
    const auto* localize = label ? label->GetComponent<toolkit::Localize>() : nullptr;
    // A null label and one without the component both give an empty string.
    return localize ? localize->Key() : std::string();
}
