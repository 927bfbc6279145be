// Localize: keeps the label on its object showing the text of a key, in the current
// language, refreshing whenever the language changes or the tables are reloaded.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace toolkit {

class Localize : public engine::Component {
public:
    const std::string& Key() const { return key_; }
    // Shows the key's text at once when the object is active.
    void SetKey(const std::string& key);
    // Shows the key's text again.
    void Refresh();

    void OnActivated() override;
    void OnDeactivated() override;

private:
    std::string key_;
    engine::ScopedConnection languageChanged_;
};

}  // namespace toolkit
