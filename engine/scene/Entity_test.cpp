// Component hook order, activation, deferred destroy, null references and scene loads.
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace Engine;

namespace {
std::vector<std::string> gCalls;

struct Recorder : Component {
    std::string id;
    explicit Recorder(std::string i = "r") : id(std::move(i)) {}
    void Awake() override { gCalls.push_back(id + ".Awake"); }
    void OnEnable() override { gCalls.push_back(id + ".OnEnable"); }
    void Start() override { gCalls.push_back(id + ".Start"); }
    void Update() override { gCalls.push_back(id + ".Update"); }
    void FixedUpdate() override { gCalls.push_back(id + ".FixedUpdate"); }
    void LateUpdate() override { gCalls.push_back(id + ".LateUpdate"); }
    void OnGUI() override { gCalls.push_back(id + ".OnGUI"); }
    void OnDisable() override { gCalls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(id + ".OnDestroy"); }
};

class EntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        gCalls.clear();
    }
    void TearDown() override { Runtime::Reset(); }
};
}  // namespace

TEST_F(EntityTest, HooksRunInOrderAcrossAFrameAndDestroyWaitsForTheEndOfTheFrame) {
    Entity* e = Entity::Create("tank");
    e->AddComponent<Recorder>("a");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    gCalls.clear();

    Runtime::Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}));
    gCalls.clear();

    Destroy(e);
    EXPECT_TRUE(e->IsAlive());  // still there until the frame ends
    Ref<Entity> ref(e);
    Runtime::Frame(0.02f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI", "a.OnDisable",
                                                "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 0);
}

TEST_F(EntityTest, InactiveEntityDefersAwakeUntilActivated) {
    Entity* e = Entity::Create("hidden");
    e->SetActive(false);
    auto* r = e->AddComponent<Recorder>("h");
    EXPECT_TRUE(gCalls.empty());
    Runtime::Frame(0.01f);
    EXPECT_TRUE(gCalls.empty());
    e->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"h.Awake", "h.OnEnable"}));
    e->SetActive(false);
    EXPECT_EQ(gCalls.back(), "h.OnDisable");
    EXPECT_FALSE(r->isActiveAndEnabled());
}

TEST_F(EntityTest, ParentActivationReachesChildrenWhoseOwnFlagIsOn) {
    Entity* root = Entity::Create("root");
    Entity* on = Entity::Create("on", &root->transform());
    Entity* off = Entity::Create("off", &root->transform());
    off->SetActive(false);
    on->AddComponent<Recorder>("on");
    off->AddComponent<Recorder>("off");
    gCalls.clear();
    root->SetActive(false);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"on.OnDisable"}));
    EXPECT_FALSE(on->activeInHierarchy());
    EXPECT_TRUE(on->activeSelf());
    gCalls.clear();
    root->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"on.OnEnable"}));
}

// The kept active-in-hierarchy answer: asked again and again between changes, it must follow every change
// above an entity (a grandparent switched off, a move under an inactive parent, a move back to the scene's
// roots), and a hook run by a change must already see the new answer on its own entity and on the others.
TEST_F(EntityTest, ActiveInHierarchyFollowsAncestorFlagsAndMoves) {
    Entity* top = Entity::Create("top");
    Entity* mid = Entity::Create("mid", &top->transform());
    Entity* leaf = Entity::Create("leaf", &mid->transform());
    Entity* shelf = Entity::Create("shelf");
    shelf->SetActive(false);
    auto* r = leaf->AddComponent<Recorder>("leaf");
    const auto seen = [&] { return std::vector<bool>{top->activeInHierarchy(), mid->activeInHierarchy(), leaf->activeInHierarchy(), r->isActiveAndEnabled()}; };
    EXPECT_EQ(seen(), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(seen(), (std::vector<bool>{true, true, true, true}));  // asked twice: the kept answer

    top->SetActive(false);
    EXPECT_EQ(seen(), (std::vector<bool>{false, false, false, false}));
    mid->SetActive(false);  // no change below: still inactive through top
    top->SetActive(true);
    EXPECT_EQ(seen(), (std::vector<bool>{true, false, false, false}));
    mid->SetActive(true);
    EXPECT_EQ(seen(), (std::vector<bool>{true, true, true, true}));

    // Moved under an inactive entity and back out to the roots.
    mid->transform().SetParent(&shelf->transform());
    EXPECT_FALSE(mid->activeInHierarchy());
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(top->activeInHierarchy());
    mid->transform().SetParent(nullptr);
    EXPECT_TRUE(leaf->activeInHierarchy());
    shelf->SetActive(true);
    leaf->transform().SetParent(&shelf->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    shelf->SetActive(false);
    EXPECT_FALSE(r->isActiveAndEnabled());

    // A child made under an inactive parent is inactive from the start.
    Entity* late = Entity::Create("late", &shelf->transform());
    EXPECT_FALSE(late->activeInHierarchy());
    shelf->SetActive(true);
    EXPECT_TRUE(late->activeInHierarchy());

    // Hooks see the new answer while the change is passed down.
    struct Watcher : Component {
        Entity* other = nullptr;
        std::vector<bool> saw;
        void OnEnable() override { if (other) saw.push_back(entity()->activeInHierarchy() && other->activeInHierarchy()); }
        void OnDisable() override { if (other) saw.push_back(entity()->activeInHierarchy() || other->activeInHierarchy()); }
    };
    Entity* a = Entity::Create("a", &top->transform());
    Entity* b = Entity::Create("b", &a->transform());
    auto* w = a->AddComponent<Watcher>();
    w->other = b;
    w->saw.clear();
    top->SetActive(false);
    top->SetActive(true);
    EXPECT_EQ(w->saw, (std::vector<bool>{false, true}));
}

TEST_F(EntityTest, DisabledComponentGetsNoUpdatesButStartsWhenEnabled) {
    Entity* e = Entity::Create("e");
    auto* r = e->AddComponent<Recorder>("d");
    r->SetEnabled(false);
    gCalls.clear();
    Runtime::Frame(0.005f);
    EXPECT_TRUE(gCalls.empty());
    r->SetEnabled(true);
    Runtime::Frame(0.005f);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"d.OnEnable", "d.Start", "d.Update", "d.LateUpdate", "d.OnGUI"}));
}

TEST_F(EntityTest, DestroyingAParentDestroysChildrenAndNullsTheirReferences) {
    Entity* root = Entity::Create("root");
    Entity* child = Entity::Create("child", &root->transform());
    auto* comp = child->AddComponent<Recorder>("c");
    Ref<Recorder> compRef(comp);
    Ref<Entity> childRef(child);
    Destroy(root);
    Runtime::Frame(0.01f);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(compRef);
}

TEST_F(EntityTest, DelayedDestroyHappensOnceGameTimeHasPassed) {
    Entity* e = Entity::Create("shell");
    Ref<Entity> ref(e);
    Destroy(e, 0.5f);
    Runtime::RunSeconds(0.4f, 0.1f);
    EXPECT_TRUE(ref);
    Runtime::RunSeconds(0.2f, 0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(EntityTest, DestroyingAComponentLeavesTheEntity) {
    Entity* e = Entity::Create("e");
    auto* r = e->AddComponent<Recorder>("x");
    Ref<Recorder> ref(r);
    Destroy(r);
    EXPECT_EQ(e->GetComponent<Recorder>(), r);
    Runtime::Frame(0.01f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(e->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(e->IsAlive());
}

TEST_F(EntityTest, FindByPathTagAndType) {
    Entity* ui = Entity::Create("Canvas");
    Entity* bar = Entity::Create("Health", &ui->transform());
    Entity* fill = Entity::Create("Fill", &bar->transform());
    fill->tag = "HitBox";
    fill->AddComponent<Recorder>("f");
    EXPECT_EQ(ui->Find("Health/Fill"), fill);
    EXPECT_EQ(ui->Find("Health/Nope"), nullptr);
    EXPECT_EQ(Entity::FindByName("Fill"), fill);
    EXPECT_EQ(Entity::FindByName("Canvas/Health/Fill"), fill);
    EXPECT_EQ(Entity::FindWithTag("HitBox"), fill);
    EXPECT_EQ(Entity::FindObjectOfType<Recorder>(), fill->GetComponent<Recorder>());
    EXPECT_EQ(ui->GetComponentInChildren<Recorder>(), fill->GetComponent<Recorder>());
    EXPECT_EQ(fill->GetComponentInParent<Recorder>(), fill->GetComponent<Recorder>());
    bar->SetActive(false);
    EXPECT_EQ(Entity::FindByName("Fill"), nullptr);
    EXPECT_EQ(ui->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(ui->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(ui->Find("Health/Fill"), fill);  // paths find inactive children
}

// Tag and type look-ups keep their answers, found or not, until the hierarchy changes; every change that could
// alter an answer is seen on the next look-up.
TEST_F(EntityTest, KeptLookUpAnswersFollowEveryChangeThatCouldAlterThem) {
    Entity* ui = Entity::Create("Canvas");
    EXPECT_EQ(Entity::FindWithTag("GameStartGUI"), nullptr);
    EXPECT_EQ(Entity::FindObjectOfType<Recorder>(), nullptr);
    // A retag of an entity that already existed.
    ui->tag = "GameStartGUI";
    EXPECT_EQ(Entity::FindWithTag("GameStartGUI"), ui);
    // A component added later.
    Entity* child = Entity::Create("Child", &ui->transform());
    auto* rec = child->AddComponent<Recorder>("c");
    EXPECT_EQ(Entity::FindObjectOfType<Recorder>(), rec);
    // Switched off, on, and retagged away.
    ui->SetActive(false);
    EXPECT_EQ(Entity::FindWithTag("GameStartGUI"), nullptr);
    EXPECT_EQ(Entity::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(Entity::FindObjectOfType<Recorder>(true), rec);
    ui->SetActive(true);
    EXPECT_EQ(Entity::FindWithTag("GameStartGUI"), ui);
    // A tagged child switched off under an untagged parent, then moved out from under a switched-off parent.
    child->tag = "HitBox";
    Entity* off = Entity::Create("Off");
    off->SetActive(false);
    child->transform().SetParent(&off->transform(), false);
    EXPECT_EQ(Entity::FindWithTag("HitBox"), nullptr);
    child->transform().SetParent(nullptr, false);
    EXPECT_EQ(Entity::FindWithTag("HitBox"), child);
    // Order: the first of two tagged roots is found; moving the second first changes the answer.
    Entity* second = Entity::Create("Second");
    second->tag = "HitBox";
    EXPECT_EQ(Entity::FindAllWithTag("HitBox"), (std::vector<Entity*>{child, second}));
    second->transform().SetAsFirstSibling();
    EXPECT_EQ(Entity::FindWithTag("HitBox"), second);
    // Destroyed: the component, then the entities.
    DestroyImmediate(rec);
    EXPECT_EQ(Entity::FindObjectOfType<Recorder>(true), nullptr);
    Destroy(second);
    Runtime::Frame(0.02f);
    EXPECT_EQ(Entity::FindWithTag("HitBox"), child);
    ui->tag = "Untagged";
    EXPECT_EQ(Entity::FindWithTag("GameStartGUI"), nullptr);
    EXPECT_EQ(Entity::FindAllWithTag("Untagged"), std::vector<Entity*>{ui}) << "the untagged are never kept";
}

TEST_F(EntityTest, SceneLoadReplacesTheOpenSceneAndKeepsPersistentEntities) {
    SceneManager::RegisterScene("garage", [](Scene&) {
        Entity::Create("GarageRoot")->AddComponent<Recorder>("g");
        return true;
    });
    Entity* services = Entity::Create("RuntimeSupport");
    DontDestroyOnLoad(services);
    Entity* old = Entity::Create("old");
    old->AddComponent<Recorder>("old");
    Ref<Entity> oldRef(old);
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded().Add([&](const std::string& n) { loaded.push_back(n); });
    gCalls.clear();

    auto op = SceneManager::LoadScene("garage");
    EXPECT_FALSE(op->isDone);
    Runtime::Frame(0.01f);
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_FALSE(oldRef);
    EXPECT_TRUE(services->IsAlive());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "garage");
    EXPECT_EQ(loaded, (std::vector<std::string>{"garage"}));
    // The old scene is torn down before the new one wakes.
    auto at = [&](const std::string& s) { return std::find(gCalls.begin(), gCalls.end(), s) - gCalls.begin(); };
    EXPECT_LT(at("old.OnDisable"), at("old.OnDestroy"));
    EXPECT_LT(at("old.OnDestroy"), at("g.Awake"));
    EXPECT_LT(at("g.Awake"), static_cast<long>(gCalls.size()));
}

TEST_F(EntityTest, UnknownSceneFailsAndKeepsTheOpenScene) {
    Entity* keep = Entity::Create("keep");
    auto op = SceneManager::LoadScene("no-such-map");
    Runtime::Frame(0.01f);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_TRUE(keep->IsAlive());
}
