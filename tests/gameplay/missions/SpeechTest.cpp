// The speech bubble's timing: the typewriter's pace, a second line cutting the first, the two ways the panel
// closes, a line too long to finish; and the conversation of an objective, one line per call.

#include <gtest/gtest.h>

#include <string>

#include "MissionsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Text.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/ObjectiveSpeaker.h"
#include "gameplay/missions/SpeechManager.h"

namespace ruzo::test {
namespace {

class Speech : public MissionsTest {
protected:
    MetroSandbox::SpeechManager& speech() { return *MetroSandbox::SpeechManager::instance; }
    const std::string& Typed() { return speech().Text_SpeechText->text; }
    bool Shown() { return speech().Panel_Speech->activeSelf(); }
    // Frames of 1/64 s: seconds from now to the frame at or just after `seconds`.
    void RunTo(double start, double seconds) {
        gw.world.StepSeconds(start + seconds - gw.world.clock().Now());
    }
};

TEST_F(Speech, TypesOneCharacterEvery20MsWhateverTheFrameRate) {
    gw.world.SetFrameTime(1.0 / 30.0);  // frames longer than a character
    const double start = gw.world.clock().Now();
    speech().Show_Speach("Hello, city", "Guide");  // 11 characters: whole after 0.22 s
    EXPECT_EQ(speech().Text_Speaker->text, "Guide");
    EXPECT_TRUE(Typed().empty());
    EXPECT_TRUE(Shown());
    RunTo(start, 0.10);  // 0.1 s: five characters due
    EXPECT_EQ(Typed(), "Hello");
    RunTo(start, 0.20);
    EXPECT_EQ(Typed(), "Hello, cit");
    RunTo(start, 0.234);
    EXPECT_EQ(Typed(), "Hello, city");
}

TEST_F(Speech, CountsUtf16UnitsAndKeepsMultibyteCharactersWhole) {
    const double start = gw.world.clock().Now();
    speech().Show_Speach("caf\xC3\xA9 \xF0\x9F\x9A\x97!", "Guide");  // "café 🚗!": 5 + 2 + 1 units
    RunTo(start, 0.08 + 0.001);
    EXPECT_EQ(Typed(), "caf\xC3\xA9");
    RunTo(start, 0.12 + 0.001);  // six units due: the car takes two, so it is not shown yet
    EXPECT_EQ(Typed(), "caf\xC3\xA9 ");
    RunTo(start, 0.16 + 0.001);
    EXPECT_EQ(Typed(), "caf\xC3\xA9 \xF0\x9F\x9A\x97!");
}

TEST_F(Speech, ASecondLineRestartsTheTypingAndTheCloseTimer) {
    const double start = gw.world.clock().Now();
    speech().Show_Speach("The first line, cut short", "Guide");
    RunTo(start, 0.3);
    const std::size_t typed = Typed().size();
    EXPECT_GT(typed, 10u);
    EXPECT_LT(typed, 25u);
    speech().Show_Speach("Second", "Mechanic");
    EXPECT_TRUE(Typed().empty());
    EXPECT_EQ(speech().Text_Speaker->text, "Mechanic");
    RunTo(start, 0.3 + 0.2);
    EXPECT_EQ(Typed(), "Second");
    RunTo(start, 8.1);  // the first line's close would have come here
    EXPECT_TRUE(Shown());
    RunTo(start, 8.3 + 0.02);
    EXPECT_FALSE(Shown());
}

TEST_F(Speech, ReleasingInteractDoesNotHoldTheCloseRoutineBack) {
    const double start = gw.world.clock().Now();
    speech().Show_Speach("Hi", "Guide");
    RunTo(start, 5.0);
    gw.device.Tap(engine::KeyCode::E);  // pressed and released: the per-frame check waits 8 s from here
    RunTo(start, 7.9);
    EXPECT_TRUE(Shown());
    RunTo(start, 8.05);
    EXPECT_FALSE(Shown());  // the close routine, 8 s after the line
}

TEST_F(Speech, ALineLongerThanTheBubbleTimeIsCutByTheCloseAndTypesOnHidden) {
    const double start = gw.world.clock().Now();
    const std::string line(450, 'a');  // 9 s of typing
    speech().Show_Speach(line, "Guide");
    RunTo(start, 8.05);
    EXPECT_FALSE(Shown());
    const std::size_t atClose = Typed().size();
    EXPECT_GE(atClose, 400u);
    EXPECT_LT(atClose, 450u);
    RunTo(start, 9.1);
    EXPECT_EQ(Typed(), line);
}

TEST_F(Speech, TheSpeakerSaysOneLinePerInteractInReach) {
    engine::GameObject* guide = gw.world.Create("Guide");
    auto* speaker = guide->AddComponent<MetroSandbox::ObjectiveSpeaker>();
    speaker->OnTriggerEnter(*rig.hero->GetComponent<engine::CharacterController>());
    gw.world.Step();
    EXPECT_TRUE(speaker->HasLines());
    EXPECT_EQ(rig.hud->InteractionText->text, "PRESS E TO TALK");
    gw.device.Tap(engine::KeyCode::E);
    gw.world.Step(3);
    EXPECT_EQ(speech().Text_Speaker->text, "Guide");
    gw.world.StepSeconds(0.5);
    EXPECT_EQ(Typed(), "First line.");
    gw.device.Tap(engine::KeyCode::E);
    gw.world.StepSeconds(0.5);
    EXPECT_EQ(Typed(), "Second line.");
    EXPECT_FALSE(speaker->HasLines());
    EXPECT_FALSE(rig.hud->InteractionText->gameObject().activeSelf());  // nothing left to say
    EXPECT_EQ(manager->Objective_Current()->SpeecIndex, 2);
    EXPECT_FALSE(manager->Objective_Current()->isDone);  // a Count objective: the task is still to do
}

}  // namespace
}  // namespace ruzo::test
