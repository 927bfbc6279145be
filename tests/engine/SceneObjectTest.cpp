// Lifecycle, activation, destruction and weak handles of scene objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "support/EngineWorld.h"

using engine::Component;
using engine::Ref;
using engine::SceneObject;
using testing_support::EngineWorld;

namespace {

using Journal = std::vector<std::string>;

// Writes "<object>:<hook>" for every hook it receives.
class Recorder : public Component {
public:
    explicit Recorder(Journal& journal) : journal_(journal) {}
    void Awake() override { Note("Awake"); }
    void OnActivated() override { Note("OnActivated"); }
    void Start() override { Note("Start"); }
    // Writes its own line before calling onUpdate, so "A:Update" comes ahead of whatever the
    // callback causes, and is there even if the callback throws. The check is needed because
    // calling an empty std::function throws.
    void Update() override {
        Note("Update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void PostUpdate() override { Note("PostUpdate"); }
    void OnDeactivated() override { Note("OnDeactivated"); }
    void OnDestroyed() override { Note("OnDestroyed"); }

    std::function<void()> onUpdate;

private:
    // The object's name is the only thing that tells recorders apart, so each recorded object in a
    // test needs a name of its own.
    void Note(const char* hook) { journal_.push_back(Name() + ":" + hook); }
    Journal& journal_;
};

// Builds the tree outside any scene and hands ownership to the caller, who passes it on to
// AddRoot. Each of the two objects carries one Recorder, so the journal shows the order between
// parent and child.
std::unique_ptr<SceneObject> Tree(Journal& journal) {
    auto parent = std::make_unique<SceneObject>("P");
    parent->AddComponent<Recorder>(journal);
    parent->CreateChild("C").AddComponent<Recorder>(journal);
    return parent;
}

}  // namespace

TEST(SceneObjectTest, LifecycleRunsParentsBeforeChildrenInHookOrder) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    EngineWorld world;
    auto tree = Tree(journal);
    EXPECT_TRUE(journal.empty()) << "a detached tree stays asleep";

    SceneObject& parent = world.GetScene().AddRoot(std::move(tree));
    // Waking goes object by object: the parent gets both of its hooks before the child gets its
    // first.
    EXPECT_EQ(journal, (Journal{"P:Awake", "P:OnActivated", "C:Awake", "C:OnActivated"}));

    journal.clear();
    world.Step();
    // Frame hooks go pass by pass instead: every Start, then every Update, then every PostUpdate,
    // with the parent first in each pass.
    EXPECT_EQ(journal, (Journal{"P:Start", "C:Start", "P:Update", "C:Update", "P:PostUpdate",
                                "C:PostUpdate"}));

    journal.clear();
    world.Step();
    EXPECT_EQ(journal, (Journal{"P:Update", "C:Update", "P:PostUpdate", "C:PostUpdate"}))
        << "Start runs once";

    journal.clear();
    engine::Destroy(parent);
    EXPECT_TRUE(journal.empty()) << "Destroy waits for the end of the frame";
    world.Step();
    // The doomed objects still get their full last frame. Both are deactivated before either gets
    // OnDestroyed, so the child is still there when the parent's OnDeactivated runs.
    EXPECT_EQ(journal,
              (Journal{"P:Update", "C:Update", "P:PostUpdate", "C:PostUpdate", "P:OnDeactivated",
                       "C:OnDeactivated", "P:OnDestroyed", "C:OnDestroyed"}));
    EXPECT_EQ(world.GetScene().RootCount(), 0u);
}

TEST(SceneObjectTest, ActivationFollowsTheHierarchy) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    EngineWorld world;
    SceneObject& parent = world.GetScene().CreateRoot("P");
    auto sleeper = std::make_unique<SceneObject>("C");
    // Must come before the component is added and the object is adopted; an active object entering
    // a live scene would be woken at once.
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>(journal);
    SceneObject& child = parent.AdoptChild(std::move(sleeper));
    world.Step();
    EXPECT_TRUE(journal.empty()) << "an inactive object is not awoken";
    EXPECT_FALSE(child.ActiveInHierarchy());

    child.SetActive(true);
    // Waking happens inside SetActive, without waiting for a frame. Start is left for the next
    // frame in which the object is live.
    EXPECT_EQ(journal, (Journal{"C:Awake", "C:OnActivated"}));

    journal.clear();
    parent.SetActive(false);
    // Switching off the parent leaves the child's own flag alone. That is why switching the parent
    // on again is enough to bring the child back.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(journal, (Journal{"C:OnDeactivated"}));
    world.Step();
    EXPECT_EQ(journal, (Journal{"C:OnDeactivated"})) << "no frame calls while inactive";

    journal.clear();
    parent.SetActive(true);
    world.Step();
    // The child was activated and deactivated before any frame reached it, so its Start was still
    // owed and comes now.
    EXPECT_EQ(journal, (Journal{"C:OnActivated", "C:Start", "C:Update", "C:PostUpdate"}))
        << "no second Awake; Start waited for the first live frame";

    journal.clear();
    // Disabling the component gives it the same hook as deactivating its object, although the
    // object itself stays active.
    child.GetComponent<Recorder>()->SetEnabled(false);
    world.Step();
    EXPECT_EQ(journal, (Journal{"C:OnDeactivated"})) << "a disabled component gets no frame calls";
}

TEST(SceneObjectTest, DestroyDuringUpdate) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    EngineWorld world;
    SceneObject& a = world.GetScene().CreateRoot("A");
    SceneObject& b = world.GetScene().CreateRoot("B");
    SceneObject& c = world.GetScene().CreateRoot("C");
    auto& recorderA = a.AddComponent<Recorder>(journal);
    b.AddComponent<Recorder>(journal);
    auto& recorderC = c.AddComponent<Recorder>(journal);
    // Uses up the Start hooks, so the journal below holds just the frame in which things are
    // destroyed.
    world.Step();
    // The weak handles are taken while all three objects exist. After the frame they are the way
    // to ask about C, since the plain reference c no longer refers to a live object.
    Ref<SceneObject> refB(b);
    Ref<SceneObject> refC(c);
    Ref<Recorder> refRecorderC(recorderC);

    journal.clear();
    // A destroys C at once (C is later in the frame, so it never updates again) and asks for
    // its own destruction, which must wait because its code is running.
    recorderA.onUpdate = [&] {
        engine::DestroyNow(c);
        engine::DestroyNow(a);
    };
    world.Step();
    // C is gone before B updates, with both of its hooks run inside A's Update. A carries on
    // through PostUpdate and is taken down at the end of the frame.
    EXPECT_EQ(journal,
              (Journal{"A:Update", "C:OnDeactivated", "C:OnDestroyed", "B:Update", "A:PostUpdate",
                       "B:PostUpdate", "A:OnDeactivated", "A:OnDestroyed"}));
    EXPECT_FALSE(refC);
    EXPECT_FALSE(refRecorderC);
    EXPECT_TRUE(refB);
    EXPECT_EQ(refB->Name(), "B");
    EXPECT_TRUE(world.Log().HasFragment("destroying at the end of the frame instead"));
    // Three roots less A and C leaves B.
    EXPECT_EQ(world.GetScene().RootCount(), 1u);
}

TEST(SceneObjectTest, ComponentsAddedDuringAFrameStartNextFrame) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    EngineWorld world;
    SceneObject& host = world.GetScene().CreateRoot("Host");
    auto& spawner = host.AddComponent<Recorder>(journal);
    world.Step();
    // Creates the new object in the middle of the Update pass and then clears itself, so that one
    // object is made.
    spawner.onUpdate = [&] {
        world.GetScene().CreateRoot("New").AddComponent<Recorder>(journal);
        spawner.onUpdate = nullptr;
    };
    journal.clear();
    world.Step();
    // The new object wakes inside the callback, but gets no Start, Update or PostUpdate in the
    // frame that created it.
    EXPECT_EQ(journal, (Journal{"Host:Update", "New:Awake", "New:OnActivated", "Host:PostUpdate"}));
    journal.clear();
    world.Step();
    // The new object's Start comes before any Update of the frame, even that of the older Host.
    // After that it takes its place behind Host in each pass.
    EXPECT_EQ(journal, (Journal{"New:Start", "Host:Update", "New:Update", "Host:PostUpdate",
                                "New:PostUpdate"}));
}

TEST(SceneObjectTest, ReparentingMovesActivationAndKeepsLocalTransform) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    EngineWorld world;
    SceneObject& shown = world.GetScene().CreateRoot("Shown");
    SceneObject& hidden = world.GetScene().CreateRoot("Hidden");
    hidden.SetActive(false);
    SceneObject& item = shown.CreateChild("Item");
    item.AddComponent<Recorder>(journal);
    item.GetTransform().SetLocalPosition({3, 4, 0});
    shown.GetTransform().SetLocalPosition({10, 0, 0});
    // The world position adds the parent's offset to the local one: 10 + 3 = 13 on x and 0 + 4 = 4
    // on y.
    EXPECT_EQ(item.GetTransform().Position(), (engine::Vector3{13, 4, 0}));

    journal.clear();
    // The item goes from an active parent to an inactive one, so it is deactivated. Its local
    // position stays (3, 4, 0), which means its world position follows the new parent.
    item.SetParent(&hidden);
    EXPECT_EQ(journal, (Journal{"Item:OnDeactivated"}));
    EXPECT_EQ(item.Path(), "Hidden/Item");
    EXPECT_EQ(item.GetTransform().LocalPosition(), (engine::Vector3{3, 4, 0}));

    item.SetParent(&item);  // refused, logged
    EXPECT_TRUE(world.Log().HasFragment("cannot become a child of itself"));
    // A null parent makes the item a root of the scene. Its own active flag was never cleared, so
    // without an inactive ancestor it is active again.
    item.SetParent(nullptr);
    EXPECT_TRUE(item.ActiveInHierarchy());
    EXPECT_EQ(world.Find("Item"), &item);
}

TEST(SceneObjectTest, FindByPathAndByType) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    EngineWorld world;
    SceneObject& main = world.GetScene().CreateRoot("Main");
    SceneObject& button = main.CreateChild("Menu").CreateChild("ButtonPlay");
    button.AddComponent<Recorder>(journal);
    SceneObject& hidden = main.CreateChild("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(journal);

    EXPECT_EQ(world.Find("Main/Menu/ButtonPlay"), &button);
    EXPECT_EQ(world.Find("Main/Menu/Nope"), nullptr);
    EXPECT_EQ(world.Find("Other"), nullptr);
    // By default the search skips inactive objects and finds just the button's Recorder; passing
    // true also counts the one on Hidden.
    EXPECT_EQ(world.GetScene().FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(world.GetScene().FindObjectsOfType<Recorder>(true).size(), 2u);
    // The search downward reaches through Menu, which has no Recorder, to the button two levels
    // below.
    EXPECT_EQ(main.GetComponentInChildren<Recorder>(), button.GetComponent<Recorder>());
    // The search upward begins with the object itself, so the button finds its own component.
    EXPECT_EQ(button.GetComponentInParent<Recorder>(), button.GetComponent<Recorder>());
}

TEST(SceneObjectTest, TemplatesBuildWholeTreesBeforeWakingThem) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    EngineWorld world;
    engine::Resources::RegisterTemplate("ui/TestEntry", [&](SceneObject& root) {
        // The size is compared with its value on entry, not with zero, because the journal may
        // already hold lines from an earlier clone.
        const std::size_t before = journal.size();
        root.AddComponent<Recorder>(journal);
        root.CreateChild("Icon").AddComponent<Recorder>(journal);
        EXPECT_EQ(journal.size(), before) << "nothing wakes while the builder runs";
    });
    const engine::ObjectTemplate* entryTemplate = engine::Resources::LoadTemplate("ui/TestEntry");
    ASSERT_NE(entryTemplate, nullptr);
    // An unknown template name gives null, so callers have to check the result before cloning.
    EXPECT_EQ(engine::Resources::LoadTemplate("ui/Missing"), nullptr);

    SceneObject& grid = world.GetScene().CreateRoot("Grid");
    SceneObject* first = engine::Clone(*entryTemplate, &grid);
    ASSERT_NE(first, nullptr);
    // The clone is named after the last part of the template path: "ui/TestEntry" becomes
    // "TestEntry".
    EXPECT_EQ(first->Name(), "TestEntry");
    EXPECT_EQ(journal, (Journal{"TestEntry:Awake", "TestEntry:OnActivated", "Icon:Awake",
                                "Icon:OnActivated"}));

    // An object that came from a template can itself be cloned, and the copy has the whole tree,
    // including the Icon child.
    SceneObject* second = engine::Clone(*first, &grid);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(grid.ChildCount(), 2u);
    EXPECT_NE(second->Find("Icon"), nullptr);

    SceneObject& plain = world.GetScene().CreateRoot("Plain");
    // An object made directly in the scene cannot be cloned: the result is null and the reason is
    // logged.
    EXPECT_EQ(engine::Clone(plain, &grid), nullptr);
    EXPECT_TRUE(world.Log().HasFragment("was not built from a template"));
}

TEST(SceneObjectTest, SceneChangeKeepsOnlyWhatAskedToStay) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    EngineWorld world;
    // The scene must be registered under its name before Load asks for it. The builder adds one
    // root, by which the test recognises the new scene.
    engine::Scene::RegisterScene("TestNext",
                                 [](engine::Scene& scene) { scene.CreateRoot("Fresh"); });
    SceneObject& kept = world.GetScene().CreateRoot("Sound");
    kept.CreateChild("Inner").KeepAcrossSceneChange();  // applies to its root
    SceneObject& gone = world.GetScene().CreateRoot("Menu");
    gone.AddComponent<Recorder>(journal);
    Ref<SceneObject> keptRef(kept);
    Ref<SceneObject> goneRef(gone);

    world.GetScene().Load("TestNext");
    // The results are checked after a full step, and through weak handles, because the reference
    // to Menu is no longer usable once the scene has changed.
    world.Step();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
    EXPECT_NE(world.Find("Fresh"), nullptr);
    EXPECT_EQ(world.GetScene().Name(), "TestNext");
    // Objects left behind are destroyed with their hooks, not just dropped.
    EXPECT_EQ(journal.back(), "Menu:OnDestroyed");
}

TEST(SceneObjectTest, ExceptionsInHooksAreLoggedAndTheFrameGoesOn) {
    Journal journal;  // outlives the world, whose teardown still writes to it
    EngineWorld world;
    auto& thrower = world.GetScene().CreateRoot("Thrower").AddComponent<Recorder>(journal);
    world.GetScene().CreateRoot("Next").AddComponent<Recorder>(journal);
    // Gets Start out of the way before the throwing callback is set, so the next frame has just
    // Update and PostUpdate.
    world.Step();
    thrower.onUpdate = [] { throw std::runtime_error("boom"); };
    journal.clear();
    world.Step();
    // The exception costs nothing but the rest of that one hook: Next still updates, and Thrower
    // itself still gets its PostUpdate in the same frame.
    EXPECT_EQ(journal,
              (Journal{"Thrower:Update", "Next:Update", "Thrower:PostUpdate", "Next:PostUpdate"}));
    EXPECT_TRUE(world.Log().HasFragment("boom"));
}

// Moving a live object into another tree: it leaves the old one first (deactivated as a
// deactivation would), then enters the new one, wherever that is.
TEST(SceneObjectTest, MovingAnObjectUnderADetachedParentDeactivatesIt) {
    Journal journal;
    EngineWorld world;
    SceneObject& mover = world.GetScene().CreateRoot("M");
    mover.AddComponent<Recorder>(journal);
    world.Step();
    // Taken as a baseline, so the checks below hold whatever else the world keeps live.
    const std::size_t liveBefore = world.GetScene().LiveComponentCount();
    auto detached = std::make_unique<SceneObject>("Holder");
    Ref<SceneObject> moved(mover);

    journal.clear();
    // Ownership passes to the detached holder. The same object lives on, which is why the weak
    // handle stays valid while the scene loses both its root and its live component.
    mover.SetParent(detached.get());
    EXPECT_EQ(journal, (Journal{"M:OnDeactivated"}));
    EXPECT_EQ(world.GetScene().RootCount(), 0u);
    EXPECT_EQ(world.GetScene().LiveComponentCount(), liveBefore - 1);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->GetScene(), nullptr);
    EXPECT_FALSE(moved->ActiveInHierarchy());
    world.Step();
    EXPECT_EQ(journal, (Journal{"M:OnDeactivated"})) << "an object in no scene gets no frames";

    journal.clear();
    // The holder brings M back into the scene as its child. Awake and Start were both used up
    // before the move, so neither is run again.
    world.GetScene().AddRoot(std::move(detached));
    EXPECT_EQ(journal, (Journal{"M:OnActivated"})) << "awoken once, so only activated again";
    world.Step();
    EXPECT_EQ(journal, (Journal{"M:OnActivated", "M:Update", "M:PostUpdate"}));
}

TEST(SceneObjectTest, MovingAnObjectIntoASecondSceneMovesItsLiveComponents) {
    Journal journal;
    EngineWorld world;
    engine::Scene& first = world.GetScene();
    engine::Scene second;
    SceneObject& mover = first.CreateRoot("M");
    // The child's Recorder is added before the parent's on purpose to the result: the journal
    // still lists M first, so the order comes from the hierarchy and not from when components were
    // added.
    mover.CreateChild("Kid").AddComponent<Recorder>(journal);
    mover.AddComponent<Recorder>(journal);
    SceneObject& target = second.CreateRoot("T");
    world.Step();
    const std::size_t firstLive = first.LiveComponentCount();

    journal.clear();
    mover.SetParent(&target);
    // The whole tree leaves the first scene before any of it enters the second, so both
    // OnDeactivated lines come before the first OnActivated.
    EXPECT_EQ(journal, (Journal{"M:OnDeactivated", "Kid:OnDeactivated", "M:OnActivated",
                                "Kid:OnActivated"}));
    EXPECT_EQ(first.LiveComponentCount(), firstLive - 2);
    EXPECT_EQ(second.LiveComponentCount(), 2u);
    EXPECT_EQ(first.RootCount(), 0u);
    // The child must point to the new scene too, not just the object that was moved.
    ASSERT_EQ(second.Find("T/M/Kid")->GetScene(), &second);

    // Destroying it in its new scene must touch only that scene's books.
    journal.clear();
    engine::DestroyNow(*second.Find("T/M"));
    EXPECT_EQ(journal, (Journal{"M:OnDeactivated", "Kid:OnDeactivated", "M:OnDestroyed",
                                "Kid:OnDestroyed"}));
    EXPECT_EQ(second.LiveComponentCount(), 0u);
    // The first scene already gave up its two components in the move. A second subtraction here
    // would leave firstLive - 4.
    EXPECT_EQ(first.LiveComponentCount(), firstLive - 2);
    world.Step(2);  // the first scene's frames must not find the moved components
}
