/*
 * Checks text resource lookup by building a small real folder tree in a temporary directory and
 * asking Resources for names inside and outside it. The fixture points the process-wide root at
 * that tree before a test and clears it afterwards, so the tests share state through Resources and
 * not through the fixture alone. One test runs a table of names, one checks how a loaded asset is
 * named, and one changes the environment and working directory to exercise the default root.
 */
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "StorageTestSupport.h"

namespace {

using engine::Resources;
using storage_test::WriteFile;

class ResourcesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = dir_ / "assets/resources";
        WriteFile(root_ / "AdsConfig.json", "json");
        WriteFile(root_ / "notes.txt", "txt");
        WriteFile(root_ / "exact.cfg", "exact");
        WriteFile(root_ / "both.json", "json wins");
        WriteFile(root_ / "both.txt", "txt loses");
        WriteFile(root_ / "scenes/city.json", "city");
        WriteFile(dir_ / "assets/secret.json", "secret");
        // The directory carries the .json ending, so looking up "folder" meets an existing path
        // that is not a regular file.
        std::filesystem::create_directories(root_ / "folder.json");
        // Link targets resolve from the link's own directory: this one reaches assets/secret.json,
        // one level above the root.
        std::filesystem::create_symlink("../secret.json", root_ / "escape.json");
        std::filesystem::create_symlink("scenes/city.json", root_ / "alias.json");
        Resources::SetRoot(root_);
    }
    // Runs before dir_ is destroyed, so the root does not outlive the folder it names.
    void TearDown() override { Resources::SetRoot({}); }

    storage_test::TempDir dir_;
    std::filesystem::path root_;
};

TEST_F(ResourcesFixture, FindsNamesAndRefusesToLeaveTheRoot) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        bool warned;
    };
    const Case cases[] = {
        {"AdsConfig", "json", false},
        {"notes", "txt", false},
        {"exact.cfg", "exact", false},
        {"AdsConfig.json", "json", false},
        {"both", "json wins", false},
        {"scenes/city", "city", false},
        {"./scenes//city", "city", false},
        {"alias", "city", false},          // a link that stays inside is fine
        {"Missing", std::nullopt, false},  // absent is the caller's business
        {"folder", std::nullopt, false},   // a folder is not a text resource
        {"scenes", std::nullopt, false},
        {"../secret", std::nullopt, true},
        {"scenes/../../secret", std::nullopt, true},
        {"..", std::nullopt, true},
        {"/etc/passwd", std::nullopt, true},
        {"", std::nullopt, true},
        {"escape", std::nullopt, true},  // a link that leads outside
        {"scenes/..", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("name '") + c.name + "'");
        // A fresh capture per case keeps the counts apart; a refused name must log exactly one
        // warning.
        storage_test::LogCapture log;
        EXPECT_EQ(Resources::LoadText(c.name), c.text);
        EXPECT_EQ(log.Warnings(), c.warned ? 1u : 0u);
    }
    // "..." is an ordinary file name, not a way up.
    WriteFile(root_ / "...", "dots");
    EXPECT_EQ(Resources::LoadText("..."), "dots");
}

TEST_F(ResourcesFixture, TextAssetIsNamedAfterTheFile) {
    auto city = Resources::Load("scenes/city");
    ASSERT_TRUE(city);
    EXPECT_EQ(city->name, "city");
    EXPECT_EQ(city->text, "city");
    auto exact = Resources::Load("exact.cfg");
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->name, "exact");
}

TEST_F(ResourcesFixture, DefaultRootComesFromTheEnvironmentOrTheFolders) {
    const char* oldEnv = std::getenv("RUZO_ASSETS_DIR");
    // Copied at once because later setenv calls may invalidate the pointer from getenv; afterwards
    // oldEnv serves just as a null check.
    const std::string saved = oldEnv ? oldEnv : "";
    const auto oldCwd = std::filesystem::current_path();

    setenv("RUZO_ASSETS_DIR", (dir_ / "assets").c_str(), 1);
    EXPECT_EQ(Resources::DefaultRoot(), root_);
    setenv("RUZO_ASSETS_DIR", root_.c_str(), 1);  // pointing at the resources folder itself
    EXPECT_EQ(Resources::DefaultRoot(), root_);

    unsetenv("RUZO_ASSETS_DIR");
    // The working directory is two levels below the one holding assets, so the lookup has to climb
    // to find it.
    std::filesystem::create_directories(dir_ / "work/deep");
    std::filesystem::current_path(dir_ / "work/deep");
    EXPECT_EQ(std::filesystem::canonical(Resources::DefaultRoot()), std::filesystem::canonical(root_));
    Resources::SetRoot({});  // back to the default lookup
    EXPECT_EQ(Resources::LoadText("notes"), "txt");

    // Leaves the temporary folder before the fixture deletes it.
    std::filesystem::current_path(oldCwd);
    if (oldEnv) setenv("RUZO_ASSETS_DIR", saved.c_str(), 1);
}

}  // namespace
