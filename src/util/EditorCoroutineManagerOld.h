// EditorCoroutineManagerOld: a first-in-first-out queue of jobs ("when this holds, do that"),
// pumped once a frame by a CustomUpdateBehaviour.
//
// Only the job at the front is looked at: at most one job finishes a frame, in the order they
// were added, and a job's check is never called before every job ahead of it has finished.
// A job whose check or continuation throws is logged and dropped, so it cannot hold back the
// jobs behind it.
#pragma once

#include <deque>
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "util/CustomUpdateBehaviour.h"

class EditorCoroutineManagerOld {
public:
    struct Job {
        Job(std::function<bool()> completed, std::function<void()> continueWith)
            : Completed(std::move(completed)), ContinueWith(std::move(continueWith)) {}
        std::function<bool()> Completed;
        std::function<void()> ContinueWith;
    };

    static void Add(std::function<bool()> completed, std::function<void()> continueWith);
    // Adds `callBack` to the pump's actions, creating the pump object first when there is
    // none; with `dontDestroy` that object survives scene changes.
    static engine::EventToken SetUpdateAction(std::function<void()> callBack, bool dontDestroy);
    static void RemoveUpdateAction(engine::EventToken callBack);
    // One step of the queue; runs once a frame while jobs wait.
    static void QueueStep();

    static std::deque<Job> jobs;
    static engine::Ref<CustomUpdateBehaviour> customUpdateObject;
};
