/*
 * Runs queued jobs strictly one after another: each step asks the front job whether it has
 * completed, and if so runs its continuation and removes it. While playing, Add hooks QueueStep to
 * a per-frame update object when the queue goes from empty to filled, and QueueStep unhooks itself
 * when the queue runs dry. The jobs, the update object and the token are static, so all callers
 * share one queue.
 */
#include "util/EditorCoroutineManagerOld.h"

#include <exception>

#include "engine/Log.h"
#include "engine/ResetRegistry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace {

engine::EventToken queueStepToken;

const engine::StaticReset kReset(engine::ResetLayer::Subsystem, "EditorCoroutineManagerOld", [] {
    EditorCoroutineManagerOld::jobs.clear();
    EditorCoroutineManagerOld::customUpdateObject.Reset();
    queueStepToken = {};
});

bool Playing() {
    return engine::Platform::Current().Facts().playing;
}

void LogJobFailure(const char* what) {
    engine::Log::Error(std::string("EditorCoroutineManagerOld: a queued job failed and was "
                                   "dropped: ") +
                       what);
}

}  // namespace

std::deque<EditorCoroutineManagerOld::Job> EditorCoroutineManagerOld::jobs;
engine::Ref<CustomUpdateBehaviour> EditorCoroutineManagerOld::customUpdateObject;

void EditorCoroutineManagerOld::Add(std::function<bool()> completed,
                                    std::function<void()> continueWith) {
    // Checked before the job goes in: only the first job subscribes, as a second subscription
    // would run the step twice a frame.
    if (jobs.empty() && Playing()) {
        queueStepToken = SetUpdateAction(QueueStep, true);
    }
    jobs.emplace_back(std::move(completed), std::move(continueWith));
}

engine::EventToken EditorCoroutineManagerOld::SetUpdateAction(std::function<void()> callBack,
                                                              bool dontDestroy) {
    // One object serves every caller, so dontDestroy counts only for the call that creates it.
    if (!customUpdateObject) {
        engine::Scene* scene = engine::Scene::Active();
        if (!scene) {
            engine::Log::Error("EditorCoroutineManagerOld: there is no scene to run the queue in");
            return {};
        }
        engine::SceneObject& pump = scene->CreateRoot("JobQueue");
        if (dontDestroy) {
            pump.KeepAcrossSceneChange();
        }
        customUpdateObject = pump.AddComponent<CustomUpdateBehaviour>();
    }
    return customUpdateObject->customUpdate.Add(std::move(callBack));
}

void EditorCoroutineManagerOld::RemoveUpdateAction(engine::EventToken callBack) {
    // The object may already be gone, and its action list with it.
    if (customUpdateObject) {
        customUpdateObject->customUpdate.Remove(callBack);
    }
}

void EditorCoroutineManagerOld::QueueStep() {
    if (!jobs.empty()) {
        // Copy the job: a continuation may add jobs, which can move the queue's storage.
        const Job job = jobs.front();
        bool finished = false;
        try {
            // A job without a condition counts as completed. One that isn't ready stays at the
            // front, is asked again on the next step and holds up those behind it.
            if (!job.Completed || job.Completed()) {
                if (job.ContinueWith) {
                    job.ContinueWith();
                }
                finished = true;
            }
        } catch (const std::exception& e) {
            LogJobFailure(e.what());
            // A job that throws is finished too; otherwise it would fail again on each step and
            // block the queue.
            finished = true;
        } catch (...) {
            LogJobFailure("unknown exception");
            finished = true;
        }
        // Removed only after its continuation ran, so an Add from inside it finds the queue filled
        // and doesn't subscribe again. The queue may also have been cleared meanwhile, hence the
        // second check.
        if (finished && !jobs.empty()) {
            jobs.pop_front();
        }
    }
    if (jobs.empty() && Playing()) {
        RemoveUpdateAction(queueStepToken);
        queueStepToken = {};
    }
}
