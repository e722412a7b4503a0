#pragma once
// SpeechManager: one line of a character's speech in the HUD's bubble panel. One per gameplay scene,
// published as `instance` on creation (cleared when it goes); the objective chain is its client. Main thread
// only.
//
// Show_Speach puts the speaker's name up at once and types the line out, one character every 0.02 s of game
// time (a line of n characters is whole n x 0.02 s after it was shown, whatever the frame rate; a character
// outside the basic plane counts twice, as two UTF-16 code units do), plays the speech sound and shows the
// panel. The panel closes 8 s after the last line (the close routine) and also once 8 s have passed since
// the last line or release of the interact action, whichever of the two comes first; releasing interact
// therefore keeps the per-frame check from closing it, never the close routine. A new line while one is
// typed restarts the typing from an empty text and restarts the close timer. Hiding does not stop the
// typing: the text keeps growing behind the hidden panel. Waits are game time (they freeze while paused).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace MetroSandbox {

class SpeechManager : public engine::Component {
public:
    static engine::Ref<SpeechManager> instance;

    engine::Ref<engine::GameObject> Panel_Speech;
    engine::Ref<engine::Text> Text_Speaker;
    engine::Ref<engine::Text> Text_SpeechText;
    engine::Coroutine lastRoutine;  // the running typewriter
    engine::Coroutine hideSpeech;   // the pending close
    float lastTimePressE = 0.0f;    // game seconds of the last line or interact release

    static constexpr float kCharacterSeconds = 0.02f;
    static constexpr float kCloseSeconds = 8.0f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Show_Speach(const std::string& speech, const std::string& speaker);

private:
    engine::Routine Typewriter(std::string speech);
    engine::Routine CloseLater();
};

}  // namespace MetroSandbox
