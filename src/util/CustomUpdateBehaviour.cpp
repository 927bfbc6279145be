/*
 * Raises the action list on each update, unless nobody has subscribed.
 */
#include "util/CustomUpdateBehaviour.h"

void CustomUpdateBehaviour::Update() {
    if (customUpdate.HasSubscribers()) {
        customUpdate.Raise();
    }
}
