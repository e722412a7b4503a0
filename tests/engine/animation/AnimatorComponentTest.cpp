/*
 * Tests the two components that play animation on an object, one driven by a state-machine
 * controller and one by clips. The tests build their objects in a TestWorld, advance time with
 * world.Step or the component's own Step where it matters, and then read the component's state,
 * the calls that reached receiver components, or the world's log. The controller tests share the
 * definition loaded by Hero(), so their state and parameter names come from it. Receivers register
 * handlers in Awake, and the counts or lists those handlers fill are how the tests see events
 * arrive.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "TestControllers.h"
#include "common/TestWorld.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"

namespace {

using engine::Animator;
using ruzo::test::TestWorld;

std::shared_ptr<const engine::AnimatorController> Hero() {
    return engine::AnimatorController::Load(ruzo::test::kHeroController, "Hero");
}

// Records the animation events that reach its object.
class EventLog : public engine::Component {
public:
    std::vector<std::string> calls;
    std::vector<int> halfArgs;
    void Awake() override {
        // The two handlers have different signatures on purpose: one event is received without an
        // argument, the other with its argument wrapped in std::any.
        RegisterMessage("LoopStart", std::function<void()>([this] { calls.push_back("LoopStart"); }));
        RegisterMessage("Half", std::function<void(const std::any&)>([this](const std::any& a) {
                            calls.push_back("Half");
                            // The pointer form of any_cast yields null instead of throwing on
                            // another type, so a wrong argument type shows up as a missing entry
                            // in halfArgs while calls still records the event.
                            if (const int* v = std::any_cast<int>(&a)) halfArgs.push_back(*v);
                        }));
    }
};

TEST(Animator, EventsReachTheObjectsComponentsDuringTheUpdatePhase) {
    TestWorld world(0.25);
    auto* go = world.Create("Hero");
    auto* log = go->AddComponent<EventLog>();
    go->AddComponent<Animator>(Hero());
    world.Step(5);  // the animator's first step is on the frame after creation (Start), then 1 s of play
    // Four playing steps of 0.25 s cross the marks at 0, 0.5 and exactly 1 s, where the second
    // pass begins. The step is exact in binary, so rounding cannot move that last mark.
    EXPECT_EQ(log->calls, (std::vector<std::string>{"LoopStart", "Half", "LoopStart"}));
    EXPECT_EQ(log->halfArgs, std::vector<int>{7});
    EXPECT_EQ(world.log().CountLevel(engine::LogLevel::Warning), 0u) << "events need no receiver";
}

TEST(Animator, DisabledAnimatorStandsStillAndStartsAfreshWhenEnabledAgain) {
    TestWorld world(0.25);
    auto* go = world.Create("Hero");
    auto* log = go->AddComponent<EventLog>();
    auto* anim = go->AddComponent<Animator>(Hero());
    world.Step();
    anim->SetFloat("Speed", 1.0f);
    world.Step();
    ASSERT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Walk");
    anim->SetEnabled(false);
    // Counted after disabling, so events from the earlier steps are left out. The eight steps that
    // follow are 2 s in which nothing more may arrive.
    const auto before = log->calls.size();
    world.Step(8);
    EXPECT_EQ(log->calls.size(), before);
    anim->SetEnabled(true);
    // Read without a step in between: by the time SetEnabled(true) returns, the state is Idle
    // again and Speed is back at 0.
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_EQ(anim->GetFloat("Speed"), 0.0f);

    anim->keepAnimatorStateOnDisable = true;
    // The restart cleared Speed, so it has to be set again to reach Walk before the second off-on
    // cycle.
    anim->SetFloat("Speed", 1.0f);
    world.Step();
    anim->SetEnabled(false);
    anim->SetEnabled(true);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Walk");
}

TEST(Animator, SwappingTheControllerStartsAtItsDefaults) {
    TestWorld world;
    auto* go = world.Create("Civilian");
    auto* anim = go->AddComponent<Animator>(Hero());
    // The parameter and the weight are moved off their defaults first, otherwise the checks after
    // the swap could not tell a reset from values that never changed. Handing over the same
    // definition again still counts as a swap.
    anim->SetBool("Swim", true);
    anim->SetLayerWeight(1, 1.0f);
    anim->SetRuntimeAnimatorController(Hero());
    EXPECT_FALSE(anim->GetBool("Swim"));
    EXPECT_EQ(anim->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
    anim->SetRuntimeAnimatorController(nullptr);
    // With no controller, setting a trigger and stepping must pass without effect, and no layers
    // are left.
    anim->SetTrigger("Die");
    world.Step(3);
    EXPECT_EQ(anim->layerCount(), 0);
}

TEST(Animator, MisusedParametersWarnOncePerName) {
    TestWorld world;
    auto* anim = world.Create("Hero")->AddComponent<Animator>(Hero());
    for (int i = 0; i < 5; ++i) {
        anim->SetFloat("Sped", 1.0f);
        // Speed exists but is not a trigger, while Sped does not exist at all. These are separate
        // complaints, and five rounds of each must leave one warning apiece.
        anim->SetTrigger("Speed");
    }
    EXPECT_EQ(world.log().Count("'Sped' does not exist", engine::LogLevel::Warning), 1u);
    EXPECT_EQ(world.log().Count("'Speed' is not a trigger", engine::LogLevel::Warning), 1u);
    anim->Play("Roar", 0, 0.0f);
    EXPECT_EQ(world.log().Count("'Roar' could not be found"), 1u);
    EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).name, "Idle");
}

TEST(Animator, HashedParametersMatchNamedOnes) {
    TestWorld world;
    auto* anim = world.Create("Hero")->AddComponent<Animator>(Hero());
    anim->SetFloat(Animator::StringToHash("Speed"), 2.5f);
    // Written by hash and read by name, so both must reach the same parameter.
    EXPECT_EQ(anim->GetFloat("Speed"), 2.5f);
    // Speed is now high enough to leave Idle, but transitions are taken in a step and none has
    // run.
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST(Animator, HumanoidBonesAreFoundByTheAvatarsNames) {
    TestWorld world;
    auto* root = world.Create("Rider");
    auto* hips = world.Create("mixed_hips");
    auto* head = world.Create("head");
    hips->transform().SetParent(&root->transform());
    head->transform().SetParent(&hips->transform());
    // No controller is given, as bone lookup depends on the avatar and the object hierarchy alone.
    auto* anim = root->AddComponent<Animator>();
    EXPECT_EQ(anim->GetBoneTransform(engine::HumanBodyBones::Hips), nullptr) << "no avatar";
    auto avatar = std::make_shared<engine::Avatar>("Rider");
    avatar->SetBone(engine::HumanBodyBones::Hips, "mixed_hips");
    avatar->SetBone(engine::HumanBodyBones::Head, "head");
    // The avatar maps Jaw to a name that no object under the root carries, so the lookup must give
    // null rather than some other bone.
    avatar->SetBone(engine::HumanBodyBones::Jaw, "jaw");
    anim->SetAvatar(avatar);
    EXPECT_EQ(anim->GetBoneTransform(engine::HumanBodyBones::Hips), &hips->transform());
    // The head is a child of the hips, not of the root, so the search has to go deeper than direct
    // children.
    EXPECT_EQ(anim->GetBoneTransform(engine::HumanBodyBones::Head), &head->transform());
    EXPECT_EQ(anim->GetBoneTransform(engine::HumanBodyBones::Jaw), nullptr);
    EXPECT_EQ(anim->GetBoneTransform(engine::HumanBodyBones::LastBone), nullptr);
}

// Builds a one-second clip that turns the child "Hinge" about y from 0 to the given angle and
// fires DoorDone on its very last moment. A parse error is reported as a test failure and null is
// returned.
std::shared_ptr<const engine::AnimationClip> DoorClip(const char* name, float to) {
    std::string error;
    const std::string json = std::string(R"({"name": ")") + name + R"(", "wrapMode": "once", "length": 1,
        "curves": [{"path": "Hinge", "property": "localEulerAngles.y", "keys": [[0, 0], [1, )" +
                             std::to_string(to) + R"(]]}], "events": [{"time": 1, "function": "DoorDone"}]})";
    auto clip = engine::AnimationClip::FromJson(json, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

TEST(LegacyAnimation, PlayingAClipPosesTheObjectAndStopsAtTheEnd) {
    TestWorld world(0.1);
    auto* door = world.Create("Door");
    auto* hinge = world.Create("Hinge");
    // The curve's path is looked up from the object that carries the Animation, so the hinge must
    // sit below the door.
    hinge->transform().SetParent(&door->transform());
    int done = 0;
    struct Receiver : engine::Component {
        int* count = nullptr;
        void Awake() override {
            RegisterMessage("DoorDone", std::function<void()>([this] { ++*count; }));
        }
    };
    // The handler reads the pointer only when an event arrives, so assigning it after AddComponent
    // is early enough, provided it happens before the clip plays.
    door->AddComponent<Receiver>()->count = &done;
    auto* anim = door->AddComponent<engine::Animation>();
    anim->AddClip(DoorClip("Open_Door_1", 90.0f));
    anim->AddClip(DoorClip("Close_Door_1", 0.0f));
    world.Step();

    EXPECT_FALSE(anim->Play("Open_Door_9"));
    EXPECT_EQ(world.log().Count("'Open_Door_9' could not be played"), 1u);
    ASSERT_TRUE(anim->Play("Open_Door_1"));
    world.Step(5);
    // Five steps of 0.1 s reach 0.5 s, half of the turn to 90 degrees. The tolerance absorbs
    // rounding in the summed steps.
    EXPECT_NEAR(hinge->transform().localEulerAngles().y, 45.0f, 0.5f);
    EXPECT_TRUE(anim->IsPlaying("Open_Door_1"));
    // Six steps, not five, take the clip to 1.1 s, since ten summed steps of 0.1 could round to
    // just short of the end.
    world.Step(6);
    EXPECT_NEAR(hinge->transform().localEulerAngles().y, 90.0f, 1e-3f) << "a once clip ends on its last pose";
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(done, 1);
    world.Step(20);
    EXPECT_EQ(done, 1) << "the end event fires once";
}

TEST(LegacyAnimation, WrapModesDecideHowOftenEventsFire) {
    struct Row {
        engine::WrapMode wrap;
        float eventTime;
        int ticks;  // over 3 s of a 1 s clip
        bool playing;
    };
    // Loop passes 0.5, 1.5 and 2.5 s. PingPong passes its mark at 0.25 s, again on the way back at
    // 1.75 s, and forward at 2.25 s. ClampForever fires its end event once and then holds the pose
    // while still counting as playing, unlike Once.
    for (const Row& row :
         {Row{engine::WrapMode::Loop, 0.5f, 3, true}, Row{engine::WrapMode::PingPong, 0.25f, 3, true},
          Row{engine::WrapMode::Once, 0.5f, 1, false}, Row{engine::WrapMode::ClampForever, 1.0f, 1, true}}) {
        TestWorld world;
        auto* go = world.Create("Fan");
        int ticks = 0;
        struct Receiver : engine::Component {
            int* count = nullptr;
            void Awake() override {
                RegisterMessage("Tick", std::function<void()>([this] { ++*count; }));
            }
        };
        go->AddComponent<Receiver>()->count = &ticks;
        // The length is not set, so the expected counts rely on the default being 1 s.
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "Spin";
        clip->wrapMode = row.wrap;
        engine::AnimationEvent tick;
        tick.time = row.eventTime;
        tick.functionName = "Tick";
        clip->AddEvent(tick);
        auto* anim = go->AddComponent<engine::Animation>();
        anim->playAutomatically = false;
        anim->SetClip(clip);
        ASSERT_TRUE(anim->Play());
        // The component is stepped directly and the world never is, so exactly 12 steps of 0.25 s,
        // or 3 s, are played.
        for (int i = 0; i < 12; ++i) anim->Step(0.25f);
        EXPECT_EQ(ticks, row.ticks) << static_cast<int>(row.wrap);
        EXPECT_EQ(anim->isPlaying(), row.playing) << static_cast<int>(row.wrap);
    }
}

TEST(LegacyAnimation, PlaysItsDefaultClipWhenItStarts) {
    TestWorld world;
    auto* anim = world.Create("Fan")->AddComponent<engine::Animation>();
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Spin";
    clip->wrapMode = engine::WrapMode::Loop;
    anim->SetClip(clip);  // set after adding: plays from the first frame on
    // Setting a clip does not start it; the first world step does.
    EXPECT_FALSE(anim->isPlaying());
    world.Step();
    EXPECT_TRUE(anim->IsPlaying("Spin"));
}

}  // namespace
