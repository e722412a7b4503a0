// ObjectiveManager. Sections: creation and start; looking up the current objective; assigning; progress
// reports; the done state; claiming; the conversation; targets, events and the chain starting over.

#include "gameplay/missions/ObjectiveManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/log/Debug.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/TargetPointer.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveSave.h"
#include "gameplay/missions/ObjectiveTimeline.h"
#include "gameplay/missions/SpeechManager.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "sdk/analytics/AnalyticsEnums.h"
#include "sdk/core/Yieldra.h"

namespace MetroSandbox {

// Runs the objective chain around one index, CurrentObjectiveIndex, which the methods below look
// up again rather than keep. Awake restores the records and picks the index, then Start assigns
// that objective. Reports through CheckObjectiveStatus, or the last line in Speak, set isDone and
// start the ObjectiveDone routine, which brings up the reward panel. A claim then pays, advances
// and saves the index, sends the scene event and assigns the next objective or starts the chain
// over. Scene messages can call back into the manager and change the chain, so record pointers
// held across them must be fetched again.
engine::Ref<ObjectiveManager> ObjectiveManager::instance;

namespace {

// ObjectiveDone tints the description kDone and AssignObjective sets it back to kRunning, because
// the same text object serves every objective.
const engine::Color kRunning(1.0f, 1.0f, 1.0f, 1.0f);
const engine::Color kDone(0.0f, 1.0f, 0.0f, 1.0f);

// Reads as 0 when there is no hero. The result goes only into timeline records, so payment never
// depends on it.
int Cash() {
    if (HeroController* hero = HeroController::instance.get()) return hero->Coin;
    return 0;
}

template <class T>
void SetShown(const engine::Ref<T>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

// ---- creation and start

void ObjectiveManager::Awake() {
    // Restoring comes first because the records carry their runtime counters in the same fields
    // the chain reads. A leftover isDone would make AssignObjective return early.
    for (ObjectiveItem& item : Objectives) item.Restore();
    CurrentObjectiveIndex = 0;
    if (!ResetObjectiveIndexOnStart) {
        const int saved = ObjectiveSave::Load().Objective;
        // A saved index equal to the chain's length is out of range too: with 10 objectives, a
        // saved 10 logs the warning and starts at 0. A saved 0 needs no warning, as it is the
        // index already set.
        if (saved >= 0 && saved < static_cast<int>(Objectives.size())) {
            CurrentObjectiveIndex = saved;
        } else if (saved != 0) {
            engine::Debug::LogWarning("ObjectiveManager: the saved objective " + std::to_string(saved) +
                                      " is outside the chain of " + std::to_string(Objectives.size()) +
                                      "; starting at the first");
        }
    }
    // Published only after the index is settled, so whoever reads the manager through instance
    // finds the starting objective already chosen.
    instance = this;
    for (ObjectiveChecker* checker : engine::FindObjectsOfType<ObjectiveChecker>(true))
        if (checker) RegisterChecker(*checker);
}

void ObjectiveManager::Start() {
    // Second scan, for checkers that came into being after Awake. Those already known are skipped
    // by RegisterChecker, so scanning twice adds no duplicates.
    for (ObjectiveChecker* checker : engine::FindObjectsOfType<ObjectiveChecker>(true))
        if (checker) RegisterChecker(*checker);
    if (!AssignObjectivesOnStart) return;
    // The previous objective's event goes out before the current one is assigned, the same order
    // ClaimReward uses.
    CallLastActions_FromLastObjective_OnStartingGame();
    AssignObjective();
}

void ObjectiveManager::OnDestroy() {
    // Clears the reference only if it still names this manager, so one that has since published
    // itself is left in place.
    if (instance.get() == this) instance = nullptr;
}

void ObjectiveManager::RegisterChecker(ObjectiveChecker& checker) {
    // A linear search by address keeps each checker in the list once. Entries whose checker is
    // gone stay as null references, which is why ResetAllObjectives tests each before use.
    for (const engine::Ref<ObjectiveChecker>& known : objcheckers)
        if (known.get() == &checker) return;
    objcheckers.emplace_back(&checker);
}

// ---- the current objective

ObjectiveItem* ObjectiveManager::Objective_Current() {
    // An index equal to the size is a state that really occurs: ClaimReward passes through it
    // after the last objective, and takes the nullptr as the sign to start over.
    if (CurrentObjectiveIndex < 0 || CurrentObjectiveIndex >= static_cast<int>(Objectives.size()))
        return nullptr;
    // The pointer goes straight into the vector, so adding or removing records makes it invalid.
    return &Objectives[static_cast<std::size_t>(CurrentObjectiveIndex)];
}

engine::GameObject* ObjectiveManager::CurrentObjectiveObject() const {
    if (CurrentObjectiveIndex < 0 || CurrentObjectiveIndex >= static_cast<int>(ObjectiveObject.size()))
        return nullptr;
    return ObjectiveObject[static_cast<std::size_t>(CurrentObjectiveIndex)].get();
}

bool ObjectiveManager::rewardPanelShown() const {
    return Panel_ObjectiveDone && Panel_ObjectiveDone->activeSelf();
}

// ---- assigning

void ObjectiveManager::AssignObjective() {
    ObjectiveItem* p = Objective_Current();
    if (!p) return;
    const int level = CurrentObjectiveIndex + 1;
    // Levels are counted from 1, so index 0 is logged as level 1. This runs before the isDone
    // test, so a finished objective is logged as well.
    LogLevel(static_cast<int>(LevelStatus::LevelStart), level);
    if (p->isDone) return;
    // One objective can be assigned several times: when it comes up, after its last speech line
    // and on the first report after that. The index kept here limits the timeline to one start
    // entry.
    if (startRecordedFor_ != CurrentObjectiveIndex) {
        startRecordedFor_ = CurrentObjectiveIndex;
        ObjectiveTimeline::Record({"start", level, p->Title, engine::Time::time, Cash(), Cash()});
    }

    if (Text_Description) {
        Text_Description->text = p->Description;
        Text_Description->color = kRunning;
    }
    if (Image_Icon) Image_Icon->sprite = p->Icon;
    if (Text_ObjectiveCountDown) {
        Text_ObjectiveCountDown->text.clear();
        // Only these three types begin with a number on show; for other types the countdown stays
        // blank until a report counts.
        const bool counted = p->ObjectiveType == ObjectiveType::Time ||
                             p->ObjectiveType == ObjectiveType::Count ||
                             p->ObjectiveType == ObjectiveType::Kill;
        if (counted && p->ObjectiveAmount > 0)
            Text_ObjectiveCountDown->text = std::to_string(p->ObjectiveAmount);
    }

    engine::GameObject* object = CurrentObjectiveObject();
    if (p->ShowMarker) {
        // This target is provisional. The AssignTarget call further down replaces it when the
        // objective has its own scene object, and leaves it alone when that object is null.
        if (!p->RelatedObjectName.empty())
            if (engine::GameObject* related = engine::GameObject::Find(p->RelatedObjectName))
                AssignTarget(related);
        if (pathdraw) {
            const GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
            // Both ends of the path are set before SetPathShown, which draws at once. Without a
            // current player the earlier start point is kept.
            if (hud && hud->CurrentPlayer) pathdraw->startPoint = &hud->CurrentPlayer->transform();
            pathdraw->destination = object ? &object->transform() : nullptr;
        }
        SetPathShown(true);
    }
    SetShown(ObjectivePanel, true);
    AssignTarget(object);
    SetObjectShown(static_cast<std::size_t>(CurrentObjectiveIndex), true);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_ObjectiveNew();
}

void ObjectiveManager::Refresh_Objective_Text() {
    if (ObjectiveItem* p = Objective_Current())
        if (Text_Description) Text_Description->text = p->Description;
}

// ---- progress reports

bool ObjectiveManager::CheckObjectiveStatus(const std::string& objectName, ObjectiveType type) {
    // The oldest report is dropped at the limit, so the list never holds more than 256. Recording
    // comes before every early return, so rejected reports are kept too.
    if (reports_.size() == kMaxReports) reports_.erase(reports_.begin());
    reports_.push_back({objectName, type});
    ObjectiveItem* p = Objective_Current();
    if (!p) return false;
    // A report carrying the speaker's name before the first line has been spoken switches the
    // pointer off. It does so even if it counts for nothing else.
    if (objectName == p->Speecher && p->SpeecIndex == 0) RemoveTarget();
    if (p->isDone) return false;

    // The first report after the conversation sends the after-speech event, once.
    const int speeches = static_cast<int>(p->Speeches.size());
    if (speeches > 0 && p->SpeecIndex == speeches) {
        // Moving one past the line count marks the event as sent: with 3 lines, Speak leaves the
        // index at 3 and this makes it 4. It is set before sending, so a receiver that reports
        // back at once cannot trigger the event again.
        p->SpeecIndex = speeches + 1;
        SendSceneEvent(p->ObjectNameForTriggerAfterSpeechBeforeMission,
                       p->ObjectTagForTriggerAfterSpeechBeforeMission,
                       p->EventNameForTriggerAfterSpeechBeforeMission);
        AssignObjective();
        p = Objective_Current();  // an event receiver may have moved the chain on
        if (!p || p->isDone) return false;
    }

    // Type and name must both match, and the amount must still be above zero, which keeps the
    // counter from going negative. With an amount of 3, two matching reports leave 2 and then 1,
    // and the third reaches 0 and completes the objective.
    if (p->ObjectiveAmount <= 0 || type != p->ObjectiveType || objectName != p->RelatedObjectName)
        return false;
    --p->ObjectiveAmount;
    engine::Debug::Log("Amount = " + std::to_string(p->ObjectiveAmount));
    if (Text_ObjectiveCountDown) Text_ObjectiveCountDown->text = std::to_string(p->ObjectiveAmount);
    if (p->ObjectiveAmount > 0) return true;

    p->isDone = true;
    engine::Debug::Log("Objective Done = True");
    if (p->isHideObject) SetObjectShown(static_cast<std::size_t>(CurrentObjectiveIndex), false);
    SetPathShown(false);
    // With the manager's object inactive the objective is still marked done, but the done state is
    // not started from here.
    if (gameObject().activeInHierarchy()) StartCoroutine(ObjectiveDone(p));
    return true;
}

// ---- the done state

engine::Routine ObjectiveManager::ObjectiveDone(const ObjectiveItem* currentObjective) {
    (void)currentObjective;
    // The routine outlives this call, so it holds a checked reference to test after the wait,
    // before it touches any member.
    const engine::Ref<ObjectiveManager> self(this);
    const int index = CurrentObjectiveIndex;
    const ObjectiveItem* p = Objective_Current();
    if (!p || !p->isDone) {
        engine::Debug::Log("ObjectiveManager: objective " + std::to_string(index + 1) +
                           " is not done; no reward yet");
        co_return;
    }
    if (doneShownFor_ == index) co_return;  // already shown (a checker and the manager both started it)
    // Set before the wait, so a second start during the half second returns at the test above
    // instead of opening the panel twice.
    doneShownFor_ = index;
    RemoveTarget();
    SetPathShown(false);
    if (Image_Icon) Image_Icon->sprite = Sprite_Tick;
    if (Text_ObjectiveCountDown) Text_ObjectiveCountDown->text.clear();
    if (Text_Description) Text_Description->color = kDone;
    co_await engine::WaitForSeconds(kDoneDelay);
    // The order of the tests matters: self has to be checked before the index is read from a
    // manager that may be gone. A Claim during the wait moves the index on, and the reward panel
    // then stays down.
    if (!self || CurrentObjectiveIndex != index) co_return;  // gone, or the chain moved on meanwhile
    p = Objective_Current();
    SetShown(ObjectivePanel, false);
    LogLevel(static_cast<int>(LevelStatus::LevelComplete), index + 1);
    if (Yieldra* sdk = Yieldra::Instance()) sdk->ShowRateUsDialog(index + 1);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_ObjectiveCompleted();
    ShowRewardPanel(true);
    ObjectiveTimeline::Record(
        {"done", index + 1, p ? p->Title : std::string(), engine::Time::time, Cash(), Cash()});
}

void ObjectiveManager::ShowRewardPanel(bool shown) {
    if (!Panel_ObjectiveDone) return;
    // The text is filled before the panel appears, so the previous amount never shows. A
    // CoinAmount of 150 gives "+150", and zero gives an empty text.
    if (shown && Text_RewardAmount) {
        const ObjectiveItem* p = Objective_Current();
        Text_RewardAmount->text =
            p && p->CoinAmount > 0 ? "+" + std::to_string(p->CoinAmount) : std::string();
    }
    Panel_ObjectiveDone->SetActive(shown);
    if (!GameManager::UsesKeyboardMouse()) return;
    if (shown) {
        // Under keyboard and mouse the pointer is locked in play: free it so that the panel can be clicked.
        cursorFreedForReward_ = true;
        engine::Cursor::lockState = engine::CursorLockMode::Confined;
        engine::Cursor::visible = true;
        return;
    }
    // Locks the pointer again only if this panel freed it, so hiding a panel that was never up
    // leaves the cursor as it was.
    if (!cursorFreedForReward_) return;
    cursorFreedForReward_ = false;
    const GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    // While the game is paused, or the inventory or game-over panel is up, the pointer stays free
    // for that screen.
    const bool panelUp =
        hud && (hud->isPaused || (hud->Panel_Inventory && hud->Panel_Inventory->activeSelf()) ||
                (hud->Panel_GameOver && hud->Panel_GameOver->activeSelf()));
    if (panelUp) return;
    engine::Cursor::lockState = engine::CursorLockMode::Locked;
    engine::Cursor::visible = false;
}

// ---- claiming

void ObjectiveManager::Claim() {
    const ObjectiveItem* p = Objective_Current();
    if (!p || !p->isDone) {
        engine::Debug::Log("ObjectiveManager: Claim with objective " +
                           std::to_string(CurrentObjectiveIndex + 1) + " not done; nothing paid");
        return;
    }
    // The ad is only requested; payment follows at once and does not depend on its outcome.
    RequestInterstitial(kClaimInterstitial);
    ClaimReward(1);
}

void ObjectiveManager::Double_Claim() {
    const ObjectiveItem* p = Objective_Current();
    if (!p || !p->isDone) {
        engine::Debug::Log("ObjectiveManager: Double_Claim with objective " +
                           std::to_string(CurrentObjectiveIndex + 1) + " not done; nothing paid");
        return;
    }
    const engine::Ref<ObjectiveManager> self(this);
    const int index = CurrentObjectiveIndex;
    // The callback may run much later, so it captures a checked reference and the index. If Claim
    // moves the chain from 4 to 5 during the video, 5 differs from 4 and nothing more is paid. The
    // second isDone test covers a chain that has come round to the same index, where the restored
    // record is not done.
    RequestRewardedVideo(kDoubleRewardVideo, [self, index] {
        ObjectiveManager* manager = self.get();
        if (!manager || manager->CurrentObjectiveIndex != index) return;  // claimed meanwhile, or gone
        const ObjectiveItem* current = manager->Objective_Current();
        if (current && current->isDone) manager->ClaimReward(2);
    });
}

void ObjectiveManager::ClaimReward(int coinMultiplier) {
    ObjectiveItem* p = Objective_Current();
    if (!p) return;
    const int index = CurrentObjectiveIndex;
    const int coins = p->CoinAmount;
    // Read before UpdateCoin so that the timeline entry shows the cash on both sides of the
    // payment.
    const int before = Cash();
    int paid = 0;
    if (coins > 0) {
        // With 150 on offer, a plain claim pays 150 and a doubled one 300.
        paid = coins * coinMultiplier;
        if (HeroController* hero = HeroController::instance.get()) hero->UpdateCoin(paid);
        SetShown(Image_ObjectiveDoneCoin, true);
        if (Text_ObjectiveDoneCoin) Text_ObjectiveDoneCoin->text = std::to_string(coins);
    } else {
        SetShown(Image_ObjectiveDoneCoin, false);
        if (Text_ObjectiveDoneCoin) Text_ObjectiveDoneCoin->text.clear();
    }
    ObjectiveTimeline::Record(
        {"claim", index + 1, p->Title, engine::Time::time, before, Cash(), paid, coinMultiplier > 1});
    ShowRewardPanel(false);
    ++CurrentObjectiveIndex;
    // Loads the stored record and changes one field, so the other saved values survive. Saving
    // comes before the completion event, so progress is already stored whatever a receiver does.
    ObjectiveSave save = ObjectiveSave::Load();
    save.Objective = CurrentObjectiveIndex;
    save.Save();
    RemoveTarget();
    // The claimed objective's completion event (copied: a receiver may change the chain).
    const std::string receiver = p->ObjectNameForTrigger, receiverTag = p->ObjectTagForTrigger,
                      event = p->EventNameForTrigger;
    SendSceneEvent(receiver, receiverTag, event);

    // Looked up again after the event. Past the last of 10 objectives the index is 10, the lookup
    // gives nullptr and the chain starts over.
    if (ObjectiveItem* next = Objective_Current()) {
        if (next->ShowSpeecherMarker && !next->Speecher.empty())
            if (engine::GameObject* speaker = engine::GameObject::Find(next->Speecher)) AssignTarget(speaker);
        AssignObjective();
    } else if (CurrentObjectiveIndex >= static_cast<int>(Objectives.size())) {
        ResetAllObjectives();
    }
}

// ---- the conversation

void ObjectiveManager::Speak(const std::string& Name) {
    ObjectiveItem* p = Objective_Current();
    if (!p || Name != p->Speecher) return;
    const int speeches = static_cast<int>(p->Speeches.size());
    if (p->SpeecIndex >= 0 && p->SpeecIndex < speeches)
        if (SpeechManager* speech = SpeechManager::instance.get())
            speech->Show_Speach(p->Speeches[static_cast<std::size_t>(p->SpeecIndex)], p->Speecher);
    // Counts the line even when there is no SpeechManager to show it, so the conversation can
    // still finish. With 2 lines, the second call takes the index from 1 to 2 and passes the test
    // below.
    ++p->SpeecIndex;
    if (p->SpeecIndex != speeches) return;
    // For a Speak objective the talk is the whole task, so its last line completes it without
    // using ObjectiveAmount. Other types are assigned again, which turns the pointer from the
    // speaker to the task's object if there is one.
    if (p->ObjectiveType == ObjectiveType::Speak) {
        p->isDone = true;
        engine::Debug::Log("Objective Done = True");
        if (p->isHideObject) SetObjectShown(static_cast<std::size_t>(CurrentObjectiveIndex), false);
        if (gameObject().activeInHierarchy()) StartCoroutine(ObjectiveDone(p));
    } else {
        AssignObjective();
    }
}

// ---- targets, events, the chain starting over

void ObjectiveManager::AssignTarget(engine::GameObject* assign) {
    TargetPointer* pointer = TargetPointer::Instance.get();
    // A null target leaves the pointer as it is; AssignObjective relies on this when it offers
    // targets one after another.
    if (!assign || !pointer) return;
    pointer->PointedTarget = assign;
    pointer->SetEnabled(true);
}

void ObjectiveManager::RemoveTarget() {
    if (TargetPointer* pointer = TargetPointer::Instance.get()) pointer->SetEnabled(false);
}

void ObjectiveManager::SendSceneEvent(const std::string& objectName, const std::string& tag,
                                      const std::string& eventName) {
    if (eventName.empty()) return;
    // An object name takes precedence: if no such object is found, the event is dropped and the
    // tag is not tried.
    if (!objectName.empty()) {
        if (engine::GameObject* receiver = engine::GameObject::Find(objectName))
            receiver->SendMessage(eventName);
        return;
    }
    if (tag.empty()) return;
    // Receivers are collected as checked references first, because one receiver may destroy
    // another while the messages go out.
    std::vector<engine::Ref<engine::GameObject>> receivers;
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag)) receivers.emplace_back(go);
    for (const engine::Ref<engine::GameObject>& receiver : receivers)
        if (receiver) receiver->SendMessage(eventName);
}

void ObjectiveManager::CallLastActions_FromLastObjective_OnStartingGame() {
    const ObjectiveItem* p = Objective_Current();
    if (!p || p->isDone || CurrentObjectiveIndex <= 0) return;
    // Only the objective directly before is replayed: resuming at index 4 sends the event of index
    // 3, not those of 0 to 2. The test above guarantees that index - 1 exists.
    const ObjectiveItem& last = Objectives[static_cast<std::size_t>(CurrentObjectiveIndex - 1)];
    SendSceneEvent(last.ObjectNameForTrigger, last.ObjectTagForTrigger, last.EventNameForTrigger);
}

void ObjectiveManager::ResetAllObjectives() {
    CurrentObjectiveIndex = 0;
    ObjectiveSave save;
    save.Objective = 0;
    save.CarMission = 0;
    save.Save();
    for (std::size_t i = 0; i < Objectives.size(); ++i) {
        Objectives[i].Restore();
        // Hides every object, including the first one; AssignObjective at the end shows that one
        // again.
        SetObjectShown(i, false);
    }
    for (const engine::Ref<ObjectiveChecker>& checker : objcheckers)
        if (checker) checker->ResetForNewRound();
    RemoveTarget();
    // Both markers must be cleared, or a chain that returns to the same index would skip its done
    // state and its start record. A chain with a single objective meets this on every round.
    doneShownFor_ = -1;
    startRecordedFor_ = -1;
    ObjectiveTimeline::Record({"restart", 1, Objectives.empty() ? std::string() : Objectives.front().Title,
                               engine::Time::time, Cash(), Cash()});
    AssignObjective();
}

void ObjectiveManager::LogLevel(int status, int levelNumber) {
    if (Yieldra* sdk = Yieldra::Instance())
        sdk->logLevelProgression(status, static_cast<int>(LevelType::Classic), levelNumber,
                                 static_cast<int>(LevelFailReason::NotApplicable));
}

void ObjectiveManager::SetPathShown(bool shown) {
    NavmeshPathDraw* path = pathdraw.get();
    if (!path) return;
    // The component is enabled before it draws, and disabled before its path is stopped.
    path->SetEnabled(shown);
    if (shown)
        path->Draw();
    else
        path->Stop();
}

void ObjectiveManager::SetObjectShown(std::size_t index, bool shown) {
    if (index >= ObjectiveObject.size()) return;
    if (engine::GameObject* object = ObjectiveObject[index].get()) object->SetActive(shown);
}

}  // namespace MetroSandbox
