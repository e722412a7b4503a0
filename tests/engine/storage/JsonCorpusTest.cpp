// The public JSON parsing corpus: y_ files must parse, n_ files must be refused, i_ files may go either way,
// and no file may crash the reader or the record mapping.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/storage/JsonUtility.h"

namespace {

struct Settings {
    int Network = 0;
    bool Enabled = false;
    std::vector<double> values;
    std::string Name;
};
RUZO_JSON_FIELDS(Settings, Network, Enabled, values, Name)

TEST(JsonCorpus, ParsesWhatMustParseAndRefusesWhatMustNot) {
    const std::filesystem::path folder =
        std::filesystem::path(RUZO_SHARED_DIR) / "data/JSONTestSuite/test_parsing";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        GTEST_SKIP() << "JSON corpus not found at " << folder << " (it lies beside the project, not in it)";
    }
    storage_test::LogCapture log(true);
    int mustParse = 0;
    int mustRefuse = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".json") continue;
        const std::string text = storage_test::ReadFile(entry.path());
        nlohmann::json value;
        std::string error;
        bool parsed = engine::JsonUtility::Parse(text, value, &error);
        if (file.rfind("y_", 0) == 0) {
            ++mustParse;
            EXPECT_TRUE(parsed) << file << ": " << error;
        } else if (file.rfind("n_", 0) == 0) {
            ++mustRefuse;
            EXPECT_FALSE(parsed) << file << " was accepted";
            if (!parsed) {
                EXPECT_FALSE(error.empty()) << file;
            }
        }
        // The mapping succeeds exactly for documents that parse to an object.
        Settings record;
        bool mapped = engine::JsonUtility::FromJsonOverwrite(text, record);
        EXPECT_EQ(mapped, parsed && value.is_object()) << file;
        if (mapped) {
            bool again = false;
            engine::JsonUtility::FromJson<Settings>(engine::JsonUtility::ToJson(record), &again);
            EXPECT_TRUE(again) << file;
        }
    }
    EXPECT_GT(mustParse, 50);
    EXPECT_GT(mustRefuse, 100);
}

}  // namespace
