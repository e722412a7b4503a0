#pragma once
// What the crash-test writer saves in generation `g`, shared by the writer and the test that checks the
// store: kKeys string keys whose text depends on g and the key (lengths vary, so a Save spans many pages), an
// int per key, "generation" = g, and "parity" present only in even generations (so deletes are part of a Save
// too).

#include <string>

namespace storage_test {

constexpr int kGenerationKeys = 200;

inline std::string GenerationText(int generation, int key) {
    std::string unit = "g" + std::to_string(generation) + "k" + std::to_string(key) + ";";
    std::string text;
    std::size_t length = 50 + static_cast<std::size_t>((generation * 7 + key * 13) % 300);
    while (text.size() < length) text += unit;
    return text;
}

inline std::string TextKey(int key) {
    return "text" + std::to_string(key);
}
inline std::string IntKey(int key) {
    return "int" + std::to_string(key);
}

}  // namespace storage_test
