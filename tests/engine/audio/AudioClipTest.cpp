/*
 * Tests the path from JSON text to sound: AudioRecipe::FromJson parses one recipe,
 * AudioClip::Synthesize renders it to samples, and AudioClipLibrary::Load takes a document that
 * holds several clips. The synthesis tests go through Synth and measure the samples themselves:
 * count, peak, sign changes, envelope levels and repeatability. The parsing tests look at the
 * error string, the warnings or the captured log instead. The last test feeds a folder of JSON
 * files to both readers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/ScopedLogCapture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioRecipe.h"

namespace {

using engine::AudioClip;
using engine::AudioRecipe;

// EXPECT_TRUE does not leave the function, so a recipe that fails to parse is reported with its
// error text and whatever r then holds is still synthesized.
std::shared_ptr<const AudioClip> Synth(const std::string& json) {
    AudioRecipe r;
    std::string error;
    EXPECT_TRUE(AudioRecipe::FromJson(json, r, error)) << error;
    return AudioClip::Synthesize(r);
}

// Uses absolute values, so a wave that swings further below zero than above is measured correctly.
// A clip without samples gives 0.
float Peak(const AudioClip& c) {
    float peak = 0.0f;
    for (float v : c.data()) peak = std::max(peak, std::fabs(v));
    return peak;
}

struct KindCase {
    const char* json;
    float seconds;
    bool audible;
};

class RecipeKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(RecipeKinds, RenderTheirLengthAtTheirVolume) {
    auto clip = Synth(GetParam().json);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    // The length is a float, so 0.3 s times 44100 is not exactly 13230; rounding to the nearest
    // whole sample gives that count.
    EXPECT_EQ(clip->samples(), static_cast<int>(std::lround(GetParam().seconds * 44100.0)));
    EXPECT_NEAR(clip->length(), GetParam().seconds, 1e-4);
    const float peak = Peak(*clip);
    // The rows use volume 0.5, which bounds the peak from above apart from rounding. Audible kinds
    // must also pass half of that, so a wave rendered far too quietly fails as well.
    EXPECT_LE(peak, 0.5f + 1e-5f);
    if (GetParam().audible) {
        EXPECT_GT(peak, 0.25f);
    } else {
        EXPECT_EQ(peak, 0.0f);
    }
}

// The melody row gives no duration: the expected 1 s is the sum of its note lengths, 0.25 + 0.25 +
// 0.5. The silence row also asks for volume 0.5 and must still peak at exactly 0.
INSTANTIATE_TEST_SUITE_P(
    Table, RecipeKinds,
    ::testing::Values(
        KindCase{R"({"name": "a", "kind": "tone", "frequency": 440, "duration": 0.3, "volume": 0.5})", 0.3f,
                 true},
        KindCase{R"({"name": "b", "kind": "square", "duration": 0.2, "volume": 0.5})", 0.2f, true},
        KindCase{R"({"name": "c", "kind": "saw", "duration": 0.1, "volume": 0.5})", 0.1f, true},
        KindCase{R"({"name": "d", "kind": "triangle", "duration": 0.1, "volume": 0.5})", 0.1f, true},
        KindCase{
            R"({"name": "e", "kind": "chirp", "frequency": 200, "endFrequency": 900, "duration": 0.25, "volume": 0.5})",
            0.25f, true},
        KindCase{R"({"name": "f", "kind": "noise", "lowpass": 800, "duration": 0.4, "volume": 0.5})", 0.4f,
                 true},
        KindCase{R"({"name": "g", "kind": "silence", "duration": 1.5, "volume": 0.5})", 1.5f, false},
        KindCase{R"({"name": "h", "kind": "melody", "wave": "square", "volume": 0.5,
                    "notes": [[440, 0.25], [0, 0.25], [660, 0.5]]})",
                 1.0f, true}));

// A sine changes sign twice per period, so 440 Hz over 1 s gives about 880 changes. The margin of
// 2 covers the first and last sample.
TEST(AudioClipSynthesis, ToneHasItsFrequency) {
    auto clip = Synth(R"({"name": "a4", "kind": "sine", "frequency": 440, "duration": 1,
                          "envelope": {"attack": 0, "release": 0}})");
    int crossings = 0;
    // Zero counts as not negative, so a sample that lands exactly on zero between two half-waves
    // adds one crossing, not two.
    for (std::size_t i = 1; i < clip->data().size(); ++i)
        if ((clip->data()[i - 1] < 0.0f) != (clip->data()[i] < 0.0f)) ++crossings;
    EXPECT_NEAR(crossings, 880, 2);
}

TEST(AudioClipSynthesis, EnvelopeShapesTheStartAndEnd) {
    auto clip = Synth(R"({"name": "pluck", "kind": "square", "frequency": 100, "duration": 1, "volume": 1,
                          "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}})");
    // A square wave at volume 1 has a constant magnitude, so the absolute value of a sample reads
    // the envelope directly. The release fills the last 0.2 s: at 0.9 s it is half-way from 0.5 to
    // 0, hence 0.25.
    const auto at = [&](double t) { return std::fabs(clip->data()[static_cast<std::size_t>(t * 44100)]); };
    EXPECT_NEAR(at(0.05), 0.5f, 0.01f);   // half-way up the attack
    EXPECT_NEAR(at(0.15), 0.75f, 0.01f);  // half-way down the decay
    EXPECT_NEAR(at(0.5), 0.5f, 0.01f);    // sustain
    EXPECT_NEAR(at(0.9), 0.25f, 0.01f);   // half-way through the release
}

// The clips are built separately and compared sample for sample, so the noise may depend on
// nothing but the recipe. The third recipe differs in its seed alone.
TEST(AudioClipSynthesis, NoiseRepeatsForTheSameSeed) {
    const char* json = R"({"name": "splash", "kind": "noise", "duration": 0.2, "seed": 42})";
    EXPECT_EQ(Synth(json)->data(), Synth(json)->data());
    EXPECT_NE(Synth(json)->data(),
              Synth(R"({"name": "splash", "kind": "noise", "duration": 0.2, "seed": 43})")->data());
}

struct BadCase {
    const char* json;
    // A fragment the error text has to contain, not the whole text.
    const char* message;
};

TEST(AudioRecipe, RefusesWhatCannotBeRendered) {
    for (const BadCase& c :
         {BadCase{"{\"name\": ", "malformed JSON"}, BadCase{R"({"kind": "tone"})", "needs a \"name\""},
          BadCase{R"({"name": "x", "kind": "violin"})", "unknown kind 'violin'"},
          BadCase{R"({"name": "x", "kind": "melody"})", "needs a list of \"notes\""},
          BadCase{"[]", "must be a JSON object"}}) {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the search.
        AudioRecipe r;
        std::string error;
        EXPECT_FALSE(AudioRecipe::FromJson(c.json, r, error)) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Numbers past the limit move to the limit, while a volume that is not a number becomes 0.8. Each
// of the three fields adds one warning and parsing still succeeds.
TEST(AudioRecipe, ClampsOutOfRangeNumbersWithAWarning) {
    AudioRecipe r;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(AudioRecipe::FromJson(
        R"({"name": "x", "frequency": 90000, "duration": 9999, "volume": "loud"})", r, error, &warnings));
    EXPECT_EQ(r.frequency, 20000.0f);
    EXPECT_EQ(r.duration, AudioRecipe::kMaxDuration);
    EXPECT_EQ(r.volume, 0.8f);
    EXPECT_EQ(warnings.size(), 3u);
}

TEST(AudioClipLibrary, LoadsTheGoodRecipesAndNamesTheBadOnes) {
    ruzo::test::ScopedLogCapture log;
    engine::AudioClipLibrary library;
    const int added = library.Load(R"({"clips": [
        {"name": "coin", "kind": "square", "duration": 0.1},
        {"name": "broken", "kind": "kazoo"},
        {"name": "jump", "kind": "chirp", "duration": 0.2}]})",
                                   "sounds.json");
    // Load returns how many clips it added: 2 of 3 here, because the unknown kind costs only its
    // own entry.
    EXPECT_EQ(added, 2);
    EXPECT_TRUE(library.Find("coin"));
    EXPECT_TRUE(library.Find("jump"));
    EXPECT_FALSE(library.Find("broken"));
    EXPECT_EQ(log->Count("'broken'", engine::LogLevel::Error), 1u);
    EXPECT_EQ(library.Load("not json", "bad.json"), 0);
    // Text that does not parse has no clip name to report, so the error carries the document name
    // given as second argument.
    EXPECT_EQ(log->Count("bad.json", engine::LogLevel::Error), 1u);
    EXPECT_EQ(library.size(), 2u) << "a bad document loses nothing already loaded";
}

TEST(AudioAssetsCorpus, ReadersSurviveTheJsonTestSuite) {
    const std::filesystem::path dir =
        std::filesystem::path(RUZO_SHARED_DIR) / "data/JSONTestSuite/test_parsing";
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no JSON corpus at " << dir;
    ruzo::test::ScopedLogCapture log;
    engine::AudioClipLibrary library;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        AudioRecipe r;
        std::string error;
        const bool recipe = AudioRecipe::FromJson(buffer.str(), r, error);
        const int clips = library.Load(buffer.str(), name);
        // The prefix n_ marks text a JSON parser must reject. Other files only have to be read
        // without a crash, since valid JSON need not be a recipe.
        if (name.rfind("n_", 0) == 0) {
            EXPECT_FALSE(recipe) << name;
            EXPECT_EQ(clips, 0) << name;
        }
    }
}

}  // namespace
