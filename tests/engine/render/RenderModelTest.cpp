/*
 * Checks the state behind rendering without drawing: quality levels, particle systems, line
 * positions and materials read from JSON. A common rule runs through it: unusable input is
 * clamped, skipped or refused and logged or reported, and what was valid stays in force.
 * QualitySettings is static and has to be reset around its tests, while particles advance through
 * the steps of a TestWorld, so their tests count in steps of 0.125 s. Materials report a fatal
 * problem through the error string and a null result, and lesser ones through the list of
 * warnings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"

namespace {

using engine::ParticleSystem;
using engine::QualitySettings;
using ruzo::test::TestWorld;

class QualityTest : public ::testing::Test {
protected:
    // The settings are static, so a level chosen in one test would otherwise carry over into the
    // next.
    void SetUp() override { QualitySettings::Reset(); }
    void TearDown() override { QualitySettings::Reset(); }
    ruzo::test::ScopedLogCapture log;
};

TEST_F(QualityTest, LevelsApplyTheirSettings) {
    EXPECT_EQ(QualitySettings::names(),
              (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    QualitySettings::SetQualityLevel(5);
    EXPECT_EQ(QualitySettings::shadowCascades(), 4);
    EXPECT_EQ(QualitySettings::shadowResolution(), engine::ShadowResolution::VeryHigh);
    EXPECT_EQ(QualitySettings::antiAliasing(), 2);
    // The second argument leaves out costly changes: shadows switch off at once, but anti-aliasing
    // keeps the 2 that level 5 set.
    QualitySettings::SetQualityLevel(0, false);
    EXPECT_EQ(QualitySettings::shadows(), engine::ShadowQuality::Disable);
    EXPECT_EQ(QualitySettings::antiAliasing(), 2) << "anti-aliasing waits for an expensive change";
    // A level past the end is cut to the last one, 5, with a warning.
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    EXPECT_EQ(log->Count("level 99 does not exist", engine::LogLevel::Warning), 1u);
}

// Each row calls a setter through a plain function pointer and reads the result with the matching
// getter. Values between supported steps go down to the lower one, as 3 samples become 2, and
// values out of range go to the nearest limit, as 16 becomes 8 and -2 becomes 0.
TEST_F(QualityTest, SettersKeepValuesUsable) {
    struct Row {
        void (*set)(int);
        int (*get)();
        int given;
        int kept;
    };
    const Row rows[] = {
        {QualitySettings::SetAntiAliasing, QualitySettings::antiAliasing, 3, 2},
        {QualitySettings::SetAntiAliasing, QualitySettings::antiAliasing, 16, 8},
        {QualitySettings::SetAntiAliasing, QualitySettings::antiAliasing, 4, 4},
        {QualitySettings::SetShadowCascades, QualitySettings::shadowCascades, 0, 0},
        {QualitySettings::SetShadowCascades, QualitySettings::shadowCascades, 3, 2},
        {QualitySettings::SetVSyncCount, QualitySettings::vSyncCount, 7, 4},
        {QualitySettings::SetVSyncCount, QualitySettings::vSyncCount, 0, 0},
        {QualitySettings::SetGlobalTextureMipmapLimit, QualitySettings::globalTextureMipmapLimit, 3, 3},
        {QualitySettings::SetGlobalTextureMipmapLimit, QualitySettings::globalTextureMipmapLimit, -2, 0},
    };
    std::size_t warnings = 0;
    for (const Row& r : rows) {
        r.set(r.given);
        EXPECT_EQ(r.get(), r.kept) << r.given;
        // One warning is due for each value that had to be changed, which is five of the nine
        // rows. The count is compared before the setters further down can add to the log.
        if (r.given != r.kept) ++warnings;
    }
    EXPECT_EQ(log->CountLevel(engine::LogLevel::Warning), warnings);
    const unsigned version = QualitySettings::version();
    QualitySettings::SetShadowDistance(-3.0f);
    // A negative distance becomes 0 and still counts as a change, so the version rises.
    EXPECT_EQ(QualitySettings::shadowDistance(), 0.0f);
    EXPECT_GT(QualitySettings::version(), version);
    // The LOD bias scales the draw distance and never reaches zero.
    QualitySettings::SetLodBias(0.5f);
    EXPECT_FLOAT_EQ(QualitySettings::drawDistance(), QualitySettings::kBaseDrawDistance * 0.5f);
    QualitySettings::SetLodBias(0.0f);
    EXPECT_FLOAT_EQ(QualitySettings::lodBias(), 0.05f);
    // Choosing a level overwrites values set one by one, here the bias of 0.05.
    QualitySettings::SetQualityLevel(2);
    EXPECT_FLOAT_EQ(QualitySettings::lodBias(), 0.7f);
}

class ParticleTest : public ::testing::Test {
protected:
    // At 20 particles a second with a life of 0.5 s, about 10 are alive once the flow is steady.
    // The system does not loop, so emission ends after 1 s unless a test changes that.
    ParticleSystem* Make(const char* name = "Smoke") {
        auto* ps = world.Create(name)->AddComponent<ParticleSystem>();
        ps->main.loop = false;
        ps->main.duration = 1.0f;
        ps->main.startLifetime = 0.5f;
        ps->emission.rateOverTime = 20.0f;
        return ps;
    }
    // A step of 1/8 s is exact in binary, so eight steps add up to 1 s without rounding drift.
    TestWorld world{0.125};
};

TEST_F(ParticleTest, FinishedSystemPlaysUntilItsLastParticleDies) {
    ParticleSystem* ps = Make();
    ps->emission.bursts.push_back({0.0f, 5});
    ps->main.stopAction = engine::ParticleSystemStopAction::Destroy;
    // The stop action destroys the object and its component, so the raw pointer must not be used
    // at the end; this reference can still be tested and turns false.
    const engine::Ref<engine::GameObject> object(&ps->gameObject());
    world.Step();  // starts (play on awake) and emits the burst
    ASSERT_TRUE(ps->isPlaying());
    EXPECT_GE(ps->particleCount(), 5);
    world.Step(7);  // 1 s of cycle
    EXPECT_TRUE(ps->isPlaying());
    // Emission has ended, but the system counts as playing while particles are left. The four
    // steps that follow last 0.5 s, one full lifetime.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);
    world.Step(4);  // the last particles age out
    EXPECT_FALSE(object) << "the stop action destroyed the effect";
}

TEST_F(ParticleTest, StopPauseAndClear) {
    ParticleSystem* ps = Make();
    // Looping keeps emission going, so the counts below change through Pause and Stop and not
    // because the cycle ran out.
    ps->main.loop = true;
    world.Step(4);
    const int alive = ps->particleCount();
    ASSERT_GT(alive, 0);
    ps->Pause();
    // Ten steps are 1.25 s, more than twice a particle's life, so an unchanged count shows that
    // ageing is frozen as well as emission.
    world.Step(10);
    EXPECT_EQ(ps->particleCount(), alive);
    EXPECT_TRUE(ps->isPaused());
    ps->Play();
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), alive) << "stop emitting lets particles finish";
    // Five steps are 0.625 s, longer than the 0.5 s a particle lives, so the rest die out.
    world.Step(5);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    world.Step(2);
    // Clearing takes effect within the call; no step is needed before the count is 0.
    ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, SameSeedSameParticlesAndACap) {
    ParticleSystem* a = Make("A");
    ParticleSystem* b = Make("B");
    // The seed and the cap are set before the first step, because that step starts the systems.
    a->randomSeed = b->randomSeed = 7;
    a->main.maxParticles = b->main.maxParticles = 6;
    // Three steps are 0.375 s, enough for 20 * 0.375 = 7.5 particles, so the cap of 6 is reached.
    // None has died by then, and the velocities can be compared index by index.
    world.Step(3);
    ASSERT_EQ(a->particleCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(a->particles()[i].velocity, b->particles()[i].velocity);
}

TEST(LineRenderer, IndicesOutsideTheListAreRefused) {
    TestWorld world;
    auto* line = world.Create("Path")->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 2, 3});
    // With two positions the valid indices are 0 and 1. The two bad writes and the bad read below
    // log one error apiece, and the read returns zero.
    line->SetPosition(2, {9, 9, 9});
    line->SetPosition(-1, {9, 9, 9});
    EXPECT_EQ(line->GetPosition(5), engine::Vector3::zero());
    EXPECT_EQ(line->GetPosition(1), engine::Vector3(1, 2, 3));
    EXPECT_EQ(world.log().CountLevel(engine::LogLevel::Error), 3u);
    // The stored points now count as local, so WorldPositions() adds the object's offset: (1, 2,
    // 3) becomes (11, 2, 3).
    line->useWorldSpace = false;
    line->transform().SetPosition({10, 0, 0});
    EXPECT_EQ(line->WorldPositions()[1], engine::Vector3(11, 2, 3));
    line->SetPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST(Material, ReadsAssetsAndSkipsBadEntries) {
    std::string error;
    std::vector<std::string> warnings;
    // Two entries are unusable: a float given as text and a scale with one number. They are
    // skipped with a warning and the scale keeps its default of (1, 1). A colour with three
    // numbers gets an alpha of 1.
    auto m =
        engine::Material::FromJson(R"({"shader": "Unlit", "color": [1, 0, 0], "mainTextureOffset": [0.5, 0],
        "floats": {"_Glossiness": 0.25, "_Bad": "x"}, "colors": {"_EmissionColor": [0, 1, 0, 1]},
        "mainTextureScale": [2]})",
                                   "path_mat", error, &warnings);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->shader, "Unlit");
    EXPECT_EQ(m->color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(m->mainTextureOffset(), engine::Vector2(0.5f, 0));
    EXPECT_EQ(m->mainTextureScale(), engine::Vector2(1, 1));
    EXPECT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    EXPECT_FALSE(m->HasProperty("_Bad"));
    EXPECT_EQ(m->GetColor("_EmissionColor"), engine::Color::green());
    EXPECT_EQ(warnings.size(), 2u);
    // Text that is not JSON at all gives a null result, unlike a bad entry.
    EXPECT_FALSE(engine::Material::FromJson("[", "x", error));
}

TEST(Material, SurfaceKindsParseAndSharedMaterialsCarryThem) {
    std::string error;
    std::vector<std::string> warnings;
    // The mixed case of the names shows that matching ignores case. The warnings list is shared by
    // the whole loop and must still be empty after it.
    for (const auto& [text, kind] : std::vector<std::pair<std::string, engine::SurfaceKind>>{
             {"road", engine::SurfaceKind::Road},
             {"Sidewalk", engine::SurfaceKind::Sidewalk},
             {"WATER", engine::SurfaceKind::Water},
             {"building", engine::SurfaceKind::Building}}) {
        auto m = engine::Material::FromJson(R"({"surface": ")" + text + R"("})", text, error, &warnings);
        ASSERT_TRUE(m) << error;
        EXPECT_EQ(m->surface(), kind) << text;
        EXPECT_EQ(engine::Material::Shared(kind)->surface(), kind);
        EXPECT_EQ(engine::Material::Shared(kind)->name, engine::SurfaceKindName(kind));
    }
    EXPECT_TRUE(warnings.empty());
    // An unknown kind or a wrong type is plain, with a warning; the rest of the material still loads.
    auto bad =
        engine::Material::FromJson(R"({"surface": "lava", "color": [0, 0, 1]})", "bad", error, &warnings);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->surface(), engine::SurfaceKind::Plain);
    EXPECT_EQ(bad->color(), engine::Color::blue());
    // The list is not cleared between calls, so this wrong type adds the second warning to the one
    // from "lava".
    engine::Material::FromJson(R"({"surface": 3})", "bad2", error, &warnings);
    EXPECT_EQ(warnings.size(), 2u);
    // A copy keeps the kind; changing it bumps the version.
    engine::Material copy = *engine::Material::Shared(engine::SurfaceKind::Grass);
    const auto before = copy.version();
    copy.SetSurface(engine::SurfaceKind::Road);
    EXPECT_GT(copy.version(), before);
    EXPECT_EQ(engine::Material::Shared(engine::SurfaceKind::Grass)->surface(), engine::SurfaceKind::Grass);
}

TEST(Material, ReaderSurvivesTheJsonTestSuite) {
    const std::filesystem::path dir =
        std::filesystem::path(RUZO_SHARED_DIR) / "data/JSONTestSuite/test_parsing";
    // The corpus may be absent, and the test is then skipped instead of failing.
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no JSON corpus at " << dir;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Binary mode hands the reader the exact bytes, without any translation of line ends.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        std::string error;
        const bool loaded = engine::Material::FromJson(buffer.str(), name, error) != nullptr;
        // A name starting with n_ marks text that is not valid JSON and must be refused. Other
        // files are read as well, but their result is left open: valid JSON need not describe a
        // material.
        if (name.rfind("n_", 0) == 0) {
            EXPECT_FALSE(loaded) << name;
        }
    }
}

}  // namespace
