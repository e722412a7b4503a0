/*
 * Types a line of speech into a panel and hides the panel again after a while. Show_Speach is the
 * entry: it resets the text, restarts the typing and closing coroutines and stamps lastTimePressE.
 * From then on Typewriter adds text by elapsed time, while CloseLater and the check in Update each
 * may hide the panel on their own.
 */
#include "gameplay/missions/SpeechManager.h"

#include <cmath>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/player/GameManager.h"

namespace MetroSandbox {

engine::Ref<SpeechManager> SpeechManager::instance;

namespace {

float Now() {
    return static_cast<float>(engine::Time::time);
}

// The byte length of the UTF-8 sequence starting with `lead` (1 for a stray byte, so that any text moves on),
// and how many UTF-16 code units its code point takes.
void Sequence(unsigned char lead, std::size_t& bytes, int& units) {
    units = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
        bytes = 4;
        units = 2;
    } else if (lead >= 0xE0) {
        // Bytes from 0xF5 up begin no valid sequence and fall through to here, where they count as
        // one byte.
        bytes = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC2) {
        bytes = 2;
    } else {
        bytes = 1;
    }
}

}  // namespace

void SpeechManager::Awake() {
    instance = this;
}

void SpeechManager::OnDestroy() {
    // Clears the pointer only while it still names this object, so a successor that has already
    // published itself stays in place.
    if (instance.get() == this) instance = nullptr;
}

void SpeechManager::Show_Speach(const std::string& speech, const std::string& speaker) {
    if (Text_Speaker) Text_Speaker->text = speaker;
    if (Text_SpeechText) Text_SpeechText->text.clear();
    // A coroutine needs an active object to run on. When this one is inactive the old routines are
    // still stopped, but no new ones start.
    const bool canRun = gameObject().activeInHierarchy();
    if (lastRoutine.running()) StopCoroutine(lastRoutine);
    if (canRun) lastRoutine = StartCoroutine(Typewriter(speech));
    if (Panel_Speech) Panel_Speech->SetActive(true);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_Speech();
    // Without this stop, a line shown 5 s after another would be closed by the first one's timer
    // after only 3 s.
    if (hideSpeech.running()) StopCoroutine(hideSpeech);
    if (canRun) hideSpeech = StartCoroutine(CloseLater());
    lastTimePressE = Now();
}

// Takes the text by value: the coroutine goes on after the caller has returned, when a reference
// could dangle.
engine::Routine SpeechManager::Typewriter(std::string speech) {
    const float start = Now();
    std::size_t at = 0;  // bytes of `speech` shown
    long long unitsShown = 0;
    while (at < speech.size()) {
        co_await engine::NextFrame{};
        // Every character whose time has come, so the typing keeps its pace at any frame rate.
        const auto due = static_cast<long long>(std::floor((Now() - start) / kCharacterSeconds + 1e-4f));
        // After 0.05 s, 0.05 / 0.02 = 2.5 gives 2 units due. The small addition above keeps a
        // quotient like 2.99999 from losing a character that is due.
        std::string more;
        while (at < speech.size()) {
            std::size_t bytes = 1;
            int units = 1;
            Sequence(static_cast<unsigned char>(speech[at]), bytes, units);
            // A two-unit character waits until both units are due: with 3 shown and 4 due it stays
            // back until 5.
            if (unitsShown + units > due) break;
            // A sequence cut off by the end of the text is clipped, so that at ends exactly on the
            // size.
            if (at + bytes > speech.size()) bytes = speech.size() - at;
            more.append(speech, at, bytes);
            at += bytes;
            unitsShown += units;
        }
        if (Text_SpeechText) Text_SpeechText->text += more;
    }
}

engine::Routine SpeechManager::CloseLater() {
    co_await engine::WaitForSeconds(kCloseSeconds);
    if (Panel_Speech) Panel_Speech->SetActive(false);
}

void SpeechManager::Update() {
    if (GameManager* manager = GameManager::Instance.get())
        if (manager->interactAction.WasReleasedThisFrame()) lastTimePressE = Now();
    if (Now() - lastTimePressE > kCloseSeconds && Panel_Speech && Panel_Speech->activeSelf())
        Panel_Speech->SetActive(false);
}

}  // namespace MetroSandbox
