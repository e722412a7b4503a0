// Crash-test writer: opens the store given as argv[1] and saves one generation after another (see
// PrefsGeneration.h) until it is killed. After each Save returns it writes "<generation>\n" to stdout, so the
// test knows which generation was certainly complete when the kill came.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "../PrefsGeneration.h"
#include "engine/log/Debug.h"
#include "engine/storage/PlayerPrefs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s STORE\n", argv[0]);
        return 64;
    }
    engine::Debug::SetLevel(engine::LogLevel::Warning);
    if (!engine::PlayerPrefs::OpenFile(argv[1])) return 3;
    int generation = engine::PlayerPrefs::GetInt("generation", 0);
    while (true) {
        ++generation;
        for (int key = 0; key < storage_test::kGenerationKeys; ++key) {
            engine::PlayerPrefs::SetString(storage_test::TextKey(key),
                                           storage_test::GenerationText(generation, key));
            engine::PlayerPrefs::SetInt(storage_test::IntKey(key), generation * 1000 + key);
        }
        if (generation % 2 == 0) {
            engine::PlayerPrefs::SetInt("parity", generation);
        } else {
            engine::PlayerPrefs::DeleteKey("parity");
        }
        engine::PlayerPrefs::SetFloat("half", static_cast<float>(generation) * 0.5f);
        engine::PlayerPrefs::SetInt("generation", generation);
        if (!engine::PlayerPrefs::Save()) return 4;
        std::string line = std::to_string(generation) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) < 0) return 5;
    }
}
