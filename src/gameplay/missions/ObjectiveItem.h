#pragma once
// ObjectiveItem: one authored objective of the chain, in its authored order of fields. The chain mutates
// `SpeecIndex`, `isDone` and `ObjectiveAmount` while it runs and restores them from the `R_` copies when
// the scene starts and when the chain starts over; nothing else of a record changes at run time.
//
// Scene events: an object name and an event name (or, when no object name is given, a tag and an event
// name) say which scene objects receive the event as a message by name (GameObject::SendMessage). The
// after-speech event goes out once, with the first progress report after the conversation; the completion
// event goes out when the objective is claimed (and again when a later scene resumes at the next one).

#include <string>
#include <vector>

#include "gameplay/missions/ObjectiveType.h"

namespace MetroSandbox {

struct ObjectiveItem {
    std::vector<std::string> Speeches;  // lines spoken before the task, in order
    int SpeecIndex = 0;                 // the next line; runtime counter
    std::string Speecher;               // the speaking character's scene object (also its display name)
    bool ShowSpeecherMarker = false;    // point at the speaker when this objective comes up after a claim
    std::string ObjectNameForTriggerAfterSpeechBeforeMission;
    std::string ObjectTagForTriggerAfterSpeechBeforeMission;
    std::string EventNameForTriggerAfterSpeechBeforeMission;
    int ID = 0;         // not read by the chain
    std::string Title;  // not read by the chain
    std::string Description;
    std::string Icon;  // sprite name shown in the objective panel
    bool isDone = false;
    int CoinAmount = 0;
    MetroSandbox::ObjectiveType ObjectiveType = MetroSandbox::ObjectiveType::Count;
    int ObjectiveAmount = 1;        // progress still needed (seconds for Time); runtime counter
    std::string RelatedObjectName;  // the checker Name whose reports count
    std::string ObjectNameForTrigger;
    std::string ObjectTagForTrigger;
    std::string EventNameForTrigger;
    bool ShowMarker = true;     // draw a path to the objective's object
    bool isHideObject = false;  // hide the objective's object once done
    int R_ObjectiveAmount = 1;  // start value of ObjectiveAmount
    int R_SpeecIndex = 0;       // start value of SpeecIndex

    // Back to the authored start: not done, counters from their R_ copies.
    void Restore() {
        isDone = false;
        SpeecIndex = R_SpeecIndex;
        ObjectiveAmount = R_ObjectiveAmount;
    }
};

}  // namespace MetroSandbox
