// Numbers in the preference store and in JSON text must not follow the process locale: a player whose system
// writes "1,5" must read back 1.5, and a store written under one locale must read the same under another.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

#include "StorageTestSupport.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

struct Volume {
    float level = 1.0f;
    double gain = 2.0;
};
RUZO_JSON_FIELDS(Volume, level, gain)

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Switches the C and C++ locales of the whole process to a comma-decimal one and back. When the system has no
// such locale, one is compiled into a temporary folder (LOCPATH) from the system's locale sources, if
// present.
class CommaLocale {
public:
    CommaLocale() {
        if (std::setlocale(LC_ALL, kCommaLocale) == nullptr &&
            std::system("command -v localedef >/dev/null") == 0) {
            std::string command =
                "localedef -i de_DE -f UTF-8 '" + (dir_ / kCommaLocale).string() + "' 2>/dev/null";
            if (std::system(command.c_str()) == 0) {
                setenv("LOCPATH", dir_.path().c_str(), 1);
                std::setlocale(LC_ALL, kCommaLocale);
            }
        }
        const std::lconv* conv = std::localeconv();
        active_ = conv != nullptr && std::string(conv->decimal_point) == ",";
        if (active_) {
            try {
                std::locale::global(std::locale(kCommaLocale));
            } catch (const std::exception&) {
                // The C locale is what matters to number parsing; the C++ one is a bonus.
            }
        }
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
        unsetenv("LOCPATH");
    }
    bool active() const { return active_; }

private:
    storage_test::TempDir dir_;
    bool active_ = false;
};

TEST(StorageLocale, NumbersIgnoreACommaDecimalLocale) {
    storage_test::TempDir dir;
    const auto store = dir / "prefs.db";
    ASSERT_TRUE(engine::PlayerPrefs::OpenFile(store));
    engine::PlayerPrefs::SetFloat("MouseSensivity", 1.5f);
    engine::PlayerPrefs::Close();  // written under the C locale

    CommaLocale locale;
    if (!locale.active()) {
        engine::PlayerPrefs::UseMemory();
        GTEST_SKIP() << "no comma-decimal locale (" << kCommaLocale << ") available or buildable here";
    }
    ASSERT_TRUE(engine::PlayerPrefs::OpenFile(store));
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("MouseSensivity"), 1.5f);
    engine::PlayerPrefs::SetFloat("MusicVolume", 0.1f);
    engine::PlayerPrefs::Close();

    Volume volume;
    ASSERT_TRUE(engine::JsonUtility::FromJsonOverwrite(R"({"level": 0.25, "gain": 1e-2})", volume));
    EXPECT_EQ(volume.level, 0.25f);
    EXPECT_EQ(volume.gain, 0.01);
    EXPECT_EQ(engine::JsonUtility::ToJson(volume), R"({"gain":0.01,"level":0.25})");

    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(engine::PlayerPrefs::OpenFile(store));
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("MusicVolume"), 0.1f);
    engine::PlayerPrefs::UseMemory();
}

}  // namespace
