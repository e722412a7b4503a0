/*
 * Reads recipes from JSON and computes how long they last. FromJson parses text and passes the
 * result to RecipeFromJson, which the clip library also calls for its list items. Structural
 * errors reject the recipe, while bad numbers are replaced or clamped with a warning through
 * Reader. TotalDuration then gives the length from which AudioClip::Synthesize sizes its buffer.
 */
#include "engine/audio/AudioRecipe.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioRecipeJson.h"

namespace engine {

using nlohmann::json;

namespace {

// The match is exact and case-sensitive. On failure out is left unassigned, so callers must check
// the result before reading it.
bool ParseKind(const std::string& text, AudioRecipeKind& out) {
    if (text == "sine" || text == "tone")
        out = AudioRecipeKind::Sine;
    else if (text == "square")
        out = AudioRecipeKind::Square;
    else if (text == "saw")
        out = AudioRecipeKind::Saw;
    else if (text == "triangle")
        out = AudioRecipeKind::Triangle;
    else if (text == "chirp")
        out = AudioRecipeKind::Chirp;
    else if (text == "noise")
        out = AudioRecipeKind::Noise;
    else if (text == "silence")
        out = AudioRecipeKind::Silence;
    else if (text == "melody")
        out = AudioRecipeKind::Melody;
    else
        return false;
    return true;
}

// Reads numbers for one clip and prefixes its warnings with where_. It keeps a reference to the
// caller's warning list, which must outlive it.
class Reader {
public:
    Reader(std::string where, std::vector<std::string>& warnings)
        : where_(std::move(where)), warnings_(warnings) {}

    // A number within [lo, hi]; missing keeps `def`; wrong type keeps `def` with a warning; out of range
    // clamps.
    float Number(const json& obj, const char* key, float def, float lo, float hi) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return def;
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            warnings_.push_back(where_ + ": '" + key + "' is not a number; using " + std::to_string(def));
            return def;
        }
        const double v = it->get<double>();
        // Compared as double, before narrowing to float. A volume of 1.5 with limits 0..1 warns
        // and becomes 1.
        if (v < lo || v > hi) {
            const float clamped =
                static_cast<float>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
            warnings_.push_back(where_ + ": '" + key + "' is out of range; using " + std::to_string(clamped));
            return clamped;
        }
        return static_cast<float>(v);
    }

    std::vector<std::string>& warnings() { return warnings_; }
    const std::string& where() const { return where_; }

private:
    std::string where_;
    std::vector<std::string>& warnings_;
};

}  // namespace

namespace audio_detail {

// Builds the recipe in a local and moves it to out only on success, so a rejected recipe leaves
// out unchanged. Warnings collected before the rejection remain in the list.
bool RecipeFromJson(const json& obj, AudioRecipe& out, std::string& error,
                    std::vector<std::string>& warnings) {
    if (!obj.is_object()) {
        error = "a clip recipe must be a JSON object";
        return false;
    }
    auto nameIt = obj.find("name");
    // The type test must come before get<std::string>(), which throws on a value that is not a
    // string.
    if (nameIt == obj.end() || !nameIt->is_string() || nameIt->get<std::string>().empty()) {
        error = "a clip recipe needs a \"name\"";
        return false;
    }
    AudioRecipe r;
    r.name = nameIt->get<std::string>();
    Reader rd("clip '" + r.name + "'", warnings);
    auto kindIt = obj.find("kind");
    // A missing or non-string kind falls back to sine; only an unknown string is an error.
    const std::string kindText =
        kindIt != obj.end() && kindIt->is_string() ? kindIt->get<std::string>() : "sine";
    if (!ParseKind(kindText, r.kind)) {
        error = "clip '" + r.name + "': unknown kind '" + kindText + "'";
        return false;
    }
    r.frequency = rd.Number(obj, "frequency", 440.0f, 1.0f, 20000.0f);
    // The default is the frequency just read, so the order matters: a chirp without endFrequency
    // holds one pitch.
    r.endFrequency = rd.Number(obj, "endFrequency", r.frequency, 1.0f, 20000.0f);
    r.duration = rd.Number(obj, "duration", 0.5f, 0.0f, AudioRecipe::kMaxDuration);
    r.volume = rd.Number(obj, "volume", 0.8f, 0.0f, 1.0f);
    r.lowpass = rd.Number(obj, "lowpass", 0.0f, 0.0f, 20000.0f);
    // The upper limit of 4.0e9 lies below 2^32 (4294967296), so the clamped value fits a 32-bit
    // unsigned.
    r.seed = static_cast<unsigned>(rd.Number(obj, "seed", 0.0f, 0.0f, 4.0e9f));
    if (auto envIt = obj.find("envelope"); envIt != obj.end() && !envIt->is_null()) {
        if (!envIt->is_object()) {
            warnings.push_back(rd.where() + ": 'envelope' is not an object; ignored");
        } else {
            // The current values serve as defaults, so an envelope that gives only "sustain"
            // leaves attack, decay and release as they were.
            r.envelope.attack =
                rd.Number(*envIt, "attack", r.envelope.attack, 0.0f, AudioRecipe::kMaxDuration);
            r.envelope.decay = rd.Number(*envIt, "decay", r.envelope.decay, 0.0f, AudioRecipe::kMaxDuration);
            r.envelope.sustain = rd.Number(*envIt, "sustain", r.envelope.sustain, 0.0f, 1.0f);
            r.envelope.release =
                rd.Number(*envIt, "release", r.envelope.release, 0.0f, AudioRecipe::kMaxDuration);
        }
    }
    if (r.kind == AudioRecipeKind::Melody) {
        auto waveIt = obj.find("wave");
        if (waveIt != obj.end() && waveIt->is_string()) {
            AudioRecipeKind wave;
            const std::string w = waveIt->get<std::string>();
            // ParseKind comes first so that wave is read only once assigned. Kinds such as noise
            // or chirp parse but are refused here, because Wave has no shape of its own for them.
            if (ParseKind(w, wave) && (wave == AudioRecipeKind::Sine || wave == AudioRecipeKind::Square ||
                                       wave == AudioRecipeKind::Saw || wave == AudioRecipeKind::Triangle))
                r.wave = wave;
            else
                warnings.push_back(rd.where() + ": wave '" + w +
                                   "' is not sine, square, saw or triangle; using sine");
        }
        auto notesIt = obj.find("notes");
        if (notesIt == obj.end() || !notesIt->is_array()) {
            error = rd.where() + ": a melody needs a list of \"notes\"";
            return false;
        }
        float total = 0.0f;
        for (const auto& n : *notesIt) {
            if (!n.is_array() || n.size() != 2 || !n[0].is_number() || !n[1].is_number()) {
                warnings.push_back(rd.where() + ": a note is not [frequency, seconds]; skipped");
                continue;
            }
            const double f = n[0].get<double>();
            const double d = n[1].get<double>();
            // Zero frequency passes because it marks a rest; a zero or negative length does not.
            if (!std::isfinite(f) || !std::isfinite(d) || d <= 0.0 || f < 0.0) {
                warnings.push_back(rd.where() + ": a note has a bad frequency or length; skipped");
                continue;
            }
            // A note that would cross the limit is dropped whole: after 119 s, a 2 s note leaves
            // the melody at 119 s. Stopping here, not skipping, keeps later short notes from
            // filling the gap.
            if (total + d > AudioRecipe::kMaxDuration) {
                warnings.push_back(rd.where() + ": the melody is cut at " +
                                   std::to_string(AudioRecipe::kMaxDuration) + " s");
                break;
            }
            total += static_cast<float>(d);
            // Zero bypasses the clamp, which would turn a rest into a 1 Hz tone. Other low values
            // are raised, such as 0.5 to 1.
            const float hz = f == 0.0 ? 0.0f : static_cast<float>(std::clamp(f, 1.0, 20000.0));
            // An empty list, or one whose notes were all skipped, still gives a valid recipe with
            // a duration of 0.
            r.notes.emplace_back(hz, static_cast<float>(d));
        }
    }
    out = std::move(r);
    return true;
}

}  // namespace audio_detail

bool AudioRecipe::FromJson(std::string_view text, AudioRecipe& out, std::string& error,
                           std::vector<std::string>* warnings) {
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
    // RecipeFromJson needs a real list, but the caller's pointer may be null. The entries are
    // appended to the caller's list, even on failure.
    std::vector<std::string> local;
    const bool ok = audio_detail::RecipeFromJson(root, out, error, local);
    if (warnings) warnings->insert(warnings->end(), local.begin(), local.end());
    return ok;
}

// A melody ignores duration and adds up its notes: 0.2 s and 0.3 s give 0.5 s. The limits are
// applied again here because the fields are public and can be set without going through the JSON
// reader.
float AudioRecipe::TotalDuration() const {
    if (kind != AudioRecipeKind::Melody) return std::clamp(duration, 0.0f, kMaxDuration);
    float total = 0.0f;
    for (const auto& n : notes) total += n.second;
    return std::min(total, kMaxDuration);
}

}  // namespace engine
