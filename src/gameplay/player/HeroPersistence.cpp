// HeroController, persistence: collected keys and the saved location, the parsers of their stored text, and
// the player's save record (PlayerSave), through which every file of this class reads and writes the store.
#include "gameplay/player/HeroController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/CharacterController.h"
#include "gameplay/player/ThirdPersonController.h"

namespace MetroSandbox {

using engine::Vector3;

// ---- keys and the saved location

std::vector<int> HeroController::ParseKeys(const std::string& text, int* skipped) {
    std::vector<int> keys;
    int bad = 0;
    std::size_t start = 0;
    // The bound is <= so that the piece ending at the end of the text is still read; start then
    // becomes size + 1 and ends the loop. "3__x7" gives the key 3, passes over the empty piece
    // between the underscores without counting it, and counts "x7" as bad.
    while (start <= text.size()) {
        std::size_t end = text.find('_', start);
        if (end == std::string::npos) end = text.size();
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        if (first != last) {
            int value = 0;
            auto [ptr, ec] = std::from_chars(first, last, value);
            // Both tests are needed: from_chars stops quietly at the first character that is no
            // digit, so "12a" reads as 12 with ptr short of last, while a number too large for int
            // is reported through ec.
            if (ec == std::errc() && ptr == last)
                keys.push_back(value);
            else
                ++bad;
        }
        start = end + 1;
    }
    if (skipped) *skipped = bad;
    return keys;
}

bool HeroController::ParseLocation(const std::string& text, Vector3& out) {
    float parts[3];
    int count = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('_', start);
        if (end == std::string::npos) end = text.size();
        // Tested before the write below, since a fourth piece ("1_2_3_4") would otherwise land
        // past the end of parts.
        if (count == 3) return false;
        const char* first = text.data() + start;
        const char* last = text.data() + end;
        float value = 0.0f;
        auto [ptr, ec] = std::from_chars(first, last, value);
        // from_chars accepts "inf" and "nan", so finiteness is tested apart. Unlike in ParseKeys,
        // an empty piece fails the whole text.
        if (first == last || ec != std::errc() || ptr != last || !std::isfinite(value)) return false;
        parts[count++] = value;
        if (end == text.size()) break;
        start = end + 1;
    }
    if (count != 3) return false;
    // out is written only after all three numbers are read, so a failed parse leaves the caller's
    // vector as it was.
    out = Vector3(parts[0], parts[1], parts[2]);
    return true;
}

// Writes the form that ParseLocation reads: (1.5, 2.25, -3.5) becomes "1.5_2.25_-3.5". The plain
// {} prints as many digits as the float needs to read back unchanged.
std::string HeroController::FormatLocation(const Vector3& position) {
    return fmt::format("{}_{}_{}", position.x, position.y, position.z);
}

void HeroController::Grab_Key(int ID) {
    if (std::find(Keys_Grabbed.begin(), Keys_Grabbed.end(), ID) != Keys_Grabbed.end()) return;
    // The whole record is loaded, one field changed and the whole saved, so the other fields keep
    // their stored values. Stored keys "3" and ID 7 give "3_7".
    PlayerSave save = LoadSave();
    save.Keys = save.Keys.empty() ? std::to_string(ID) : save.Keys + "_" + std::to_string(ID);
    save.Save();
    Keys_Grabbed.push_back(ID);
}

void HeroController::LoadGrabbedKey() {
    int skipped = 0;
    for (int id : ParseKeys(LoadSave().Keys, &skipped)) Keys_Grabbed.push_back(id);
    if (skipped > 0)
        engine::Debug::LogWarning(
            fmt::format("HeroController: {} unreadable piece(s) of the stored \"Keys\" skipped", skipped));
}

void HeroController::SaveTheLocation() {
    PlayerSave save = LoadSave();
    save.LastLocation = FormatLocation(transform().position());
    save.Save();
}

void HeroController::LoadPlayerPosition() {
    const std::optional<std::string> stored = LoadSave().LastLocation;
    if (!stored) return;
    Vector3 position;
    if (!ParseLocation(*stored, position)) {
        engine::Debug::LogWarning(
            "HeroController: the stored \"LastLocation\" is not three finite numbers; the player stays where "
            "it is");
        return;
    }
    // Both components are off while the transform jumps, and both come back enabled, whatever
    // their state was before.
    if (thirdPersonController) thirdPersonController->SetEnabled(false);
    if (characterController) characterController->SetEnabled(false);
    transform().SetPosition(position);
    if (thirdPersonController) thirdPersonController->SetEnabled(true);
    if (characterController) characterController->SetEnabled(true);
}

PlayerSave HeroController::LoadSave() const {
    return PlayerSave::Load(Characters.size());
}

}  // namespace MetroSandbox
