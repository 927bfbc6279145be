// Labels whose text is a localization key: the key goes to the label's Localize component,
// which shows its text now and again after every language change.
#pragma once

#include <string>

namespace toolkit {
class Label;
}

// Gives the label's Localize component `key`; a label without one gets one, so that its text
// still follows the language. A missing label is skipped.
void SetLabelKey(toolkit::Label* label, const std::string& key);
// The key the label shows; empty when it has none.
std::string LabelKeyOf(const toolkit::Label* label);
