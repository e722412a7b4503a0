#pragma once
// How a clip is synthesised. JSON form (one object; AudioClipLibrary reads lists of them):
//
//   {"name": "coin", "kind": "square", "frequency": 880, "duration": 0.15, "volume": 0.6,
//    "envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0.5, "release": 0.05}}
//
// Kinds: "sine" (alias "tone"), "square", "saw", "triangle": a wave at `frequency` Hz;
// "chirp": a sine sweeping from `frequency` to `endFrequency`; "noise": white noise from `seed` (a repeatable
// generator), softened by `lowpass` Hz when given (thuds, splashes, explosions); "silence";
// "melody": `notes` played one after another, each [frequency, seconds] (frequency 0 is a rest) with the
// wave of `wave` (sine, square, saw or triangle) and the envelope applied per note.
// Units: Hz, seconds, volume 0..1 (peak level). Envelope: attack, decay and release in seconds, sustain a
// level 0..1; the release ends at the end of the clip (or note).
// Limits: a clip lasts at most kMaxDuration seconds; frequencies are kept in 1..20000 Hz.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class AudioRecipeKind { Sine, Square, Saw, Triangle, Chirp, Noise, Silence, Melody };

struct AudioEnvelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustain = 1.0f;
    float release = 0.02f;
};

struct AudioRecipe {
    static constexpr float kMaxDuration = 120.0f;

    std::string name;
    AudioRecipeKind kind = AudioRecipeKind::Sine;
    float frequency = 440.0f;
    float endFrequency = 440.0f;
    float duration = 0.5f;
    float volume = 0.8f;
    float lowpass = 0.0f;  // Hz, noise only; 0 = none
    unsigned seed = 0;     // noise only; 0 = derived from the name
    AudioEnvelope envelope;
    AudioRecipeKind wave = AudioRecipeKind::Sine;  // melody only
    std::vector<std::pair<float, float>> notes;    // melody only: (Hz, seconds)

    // Parses one recipe object. Returns false with `error` for malformed text, a missing name or an unknown
    // kind; out-of-range numbers are clamped and reported in `warnings`.
    static bool FromJson(std::string_view text, AudioRecipe& out, std::string& error,
                         std::vector<std::string>* warnings = nullptr);
    // Seconds the rendered clip lasts (the sum of the notes for a melody), within the limits.
    float TotalDuration() const;
};

}  // namespace engine
