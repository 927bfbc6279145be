// Markers for an authoring-time check of scene fields: which references must be set, which may
// stay empty, which are outdated, and groups of which at least one must be set. Nothing in the
// running app reads them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

struct Required {
    Required() = default;
    explicit Required(std::string message_) : message(std::move(message_)) {}
    explicit Required(int requiredArrayLength_) : requiredArrayLength(requiredArrayLength_) {}
    Required(std::string message_, bool isWarning_)
        : message(std::move(message_)), isWarning(isWarning_) {}

    std::string message;
    int requiredArrayLength = -1;
    bool isWarning = false;
};

struct Optional {
    Optional() = default;
    explicit Optional(std::string message_) : message(std::move(message_)) {}
    std::string message;
};

struct Outdated {
    Outdated() = default;
    explicit Outdated(std::string message_) : message(std::move(message_)) {}
    std::string message;
};

class RequireAnyOfAttribute {
public:
    const std::vector<std::string>& groups() const { return groups_; }
    void set_groups(std::vector<std::string> groups) { groups_ = std::move(groups); }

private:
    std::vector<std::string> groups_;
};

// A fixture on which the check can be tried: its fields refer to components of its own kind.
class IntegrityTest : public engine::Component {
public:
    engine::Ref<IntegrityTest> _default;
    engine::Ref<IntegrityTest> requiredOk;
    engine::Ref<IntegrityTest> requiredItIsOkToFail;
    engine::Ref<IntegrityTest> group1A;
    engine::Ref<IntegrityTest> group1B;
    engine::Ref<IntegrityTest> group2;
    engine::Ref<IntegrityTest> group3A;
    engine::Ref<IntegrityTest> group3B;
    engine::Ref<IntegrityTest> group4CanFail;
};
