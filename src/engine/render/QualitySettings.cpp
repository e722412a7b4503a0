/*
 * Holds one process-wide state: the table of levels, the chosen index and a separate live copy of
 * that level. Choosing a level overwrites the live copy, while the single setters edit only that
 * copy, so their changes are lost at the next choice and never reach the table. Setters for
 * numbers bring the value into range, log a correction and then store it. A stored change raises
 * the version counter, which readers can poll.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ResetHooks.h"
#include "engine/log/Debug.h"

namespace engine {

namespace {

constexpr int kDefaultLevel = 3;

struct QualityState {
    std::vector<QualityLevel> levels = QualitySettings::DefaultLevels();
    int level = kDefaultLevel;
    // Must stay declared after levels, because members are initialised in declaration order.
    QualityLevel live = levels[kDefaultLevel];
    unsigned version = 0;
};

// Created on first use, so it also works for calls made while other globals are being initialised.
QualityState& State() {
    static QualityState state;
    return state;
}

// Rounds down to a supported count: 6 becomes 4, 1 becomes 0, 16 becomes 8.
int ValidSamples(int samples) {
    if (samples >= 8) return 8;
    if (samples >= 4) return 4;
    if (samples >= 2) return 2;
    return 0;
}

// Unlike sample counts, 1 is kept; 3 becomes 2.
int ValidCascades(int count) {
    if (count >= 4) return 4;
    if (count >= 2) return 2;
    if (count >= 1) return 1;
    return 0;
}

// NaN and infinities give the fallback, negative distances give 0. Setters pass the current value
// as fallback, so a non-finite argument changes nothing.
float ValidDistance(float metres, float fallback) {
    if (!std::isfinite(metres)) return fallback;
    return std::max(0.0f, metres);
}

// Corrects a whole level silently, where the setters log. A non-finite LOD bias becomes 1 here, as
// there is no earlier value to keep.
QualityLevel Sanitized(QualityLevel l) {
    l.shadowDistance = ValidDistance(l.shadowDistance, 0.0f);
    l.shadowNearPlaneOffset = ValidDistance(l.shadowNearPlaneOffset, 0.0f);
    l.shadowCascades = ValidCascades(l.shadowCascades);
    l.globalTextureMipmapLimit = std::clamp(l.globalTextureMipmapLimit, 0, 3);
    l.antiAliasing = ValidSamples(l.antiAliasing);
    l.vSyncCount = std::clamp(l.vSyncCount, 0, 4);
    l.lodBias = std::isfinite(l.lodBias) ? std::clamp(l.lodBias, 0.05f, 10.0f) : 1.0f;
    return l;
}

void Changed() {
    ++State().version;
}

// Skips equal values so that the version does not move when nothing changed.
template <class T>
void Assign(T& field, T value) {
    if (field == value) return;
    field = value;
    Changed();
}

// Ints and floats convert to double exactly, so the comparison raises no false warnings; NaN
// differs from everything and is reported.
void Note(const char* what, double given, double used) {
    if (given != used)
        Debug::LogWarning(std::string("QualitySettings: ") + what + " " + std::to_string(given) +
                          " is not allowed; using " + std::to_string(used));
}

}  // namespace

std::vector<QualityLevel> QualitySettings::DefaultLevels() {
    using SQ = ShadowQuality;
    using SR = ShadowResolution;
    using AF = AnisotropicFiltering;
    // Values are positional, in the field order of QualityLevel (3.0f is the near-plane offset),
    // so a field inserted mid-struct shifts them.
    return {
        {"Very Low", SQ::Disable, SR::Low, 15.0f, 3.0f, 1, 1, AF::Disable, 0, 0, 0.3f},
        {"Low", SQ::HardOnly, SR::Low, 20.0f, 3.0f, 1, 0, AF::Disable, 0, 0, 0.4f},
        {"Medium", SQ::HardOnly, SR::Medium, 20.0f, 3.0f, 1, 0, AF::Enable, 0, 1, 0.7f},
        {"High", SQ::All, SR::Medium, 40.0f, 3.0f, 2, 0, AF::Enable, 0, 1, 1.0f},
        {"Very High", SQ::All, SR::High, 70.0f, 3.0f, 2, 0, AF::ForceEnable, 2, 1, 1.5f},
        {"Ultra", SQ::All, SR::VeryHigh, 150.0f, 3.0f, 4, 0, AF::ForceEnable, 2, 1, 2.0f},
    };
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& l : State().levels) out.push_back(l.name);
    return out;
}

int QualitySettings::levelCount() {
    return static_cast<int>(State().levels.size());
}

int QualitySettings::GetQualityLevel() {
    return State().level;
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges) {
    QualityState& s = State();
    // Needs at least one level, which SetLevels ensures by refusing an empty list. With six
    // levels, index 9 becomes 5.
    const int clamped = std::clamp(index, 0, levelCount() - 1);
    if (clamped != index)
        Debug::LogWarning("QualitySettings: level " + std::to_string(index) +
                          " does not exist; using level " + std::to_string(clamped));
    // Read before the live copy is overwritten below.
    const int keptSamples = s.live.antiAliasing;
    s.level = clamped;
    s.live = s.levels[clamped];
    if (!applyExpensiveChanges) s.live.antiAliasing = keptSamples;
    // Counts as a change even when the same level is chosen again, since that also discards
    // individual settings.
    Changed();
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels, int currentIndex) {
    if (levels.empty()) {
        Debug::LogWarning("QualitySettings: an empty list of levels was refused");
        return;
    }
    for (auto& l : levels) l = Sanitized(std::move(l));
    State().levels = std::move(levels);
    // Comes after the swap so that the index is clamped against the new list.
    SetQualityLevel(currentIndex, true);
}

const QualityLevel& QualitySettings::current() {
    // Refers to the live copy itself, so a held reference shows later changes.
    return State().live;
}

void QualitySettings::SetShadows(ShadowQuality value) {
    Assign(State().live.shadows, value);
}
void QualitySettings::SetShadowResolution(ShadowResolution value) {
    Assign(State().live.shadowResolution, value);
}

void QualitySettings::SetShadowDistance(float metres) {
    const float v = ValidDistance(metres, State().live.shadowDistance);
    Note("shadow distance", metres, v);
    Assign(State().live.shadowDistance, v);
}

void QualitySettings::SetShadowNearPlaneOffset(float metres) {
    const float v = ValidDistance(metres, State().live.shadowNearPlaneOffset);
    Note("shadow near-plane offset", metres, v);
    Assign(State().live.shadowNearPlaneOffset, v);
}

void QualitySettings::SetShadowCascades(int count) {
    const int v = ValidCascades(count);
    Note("shadow cascade count", count, v);
    Assign(State().live.shadowCascades, v);
}

void QualitySettings::SetGlobalTextureMipmapLimit(int limit) {
    const int v = std::clamp(limit, 0, 3);
    Note("texture mip limit", limit, v);
    Assign(State().live.globalTextureMipmapLimit, v);
}

void QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering value) {
    Assign(State().live.anisotropicFiltering, value);
}

void QualitySettings::SetAntiAliasing(int samples) {
    const int v = ValidSamples(samples);
    Note("anti-aliasing sample count", samples, v);
    Assign(State().live.antiAliasing, v);
}

void QualitySettings::SetVSyncCount(int count) {
    const int v = std::clamp(count, 0, 4);
    Note("vertical sync count", count, v);
    Assign(State().live.vSyncCount, v);
}

void QualitySettings::SetLodBias(float bias) {
    const float v = std::isfinite(bias) ? std::clamp(bias, 0.05f, 10.0f) : State().live.lodBias;
    Note("LOD bias", bias, v);
    Assign(State().live.lodBias, v);
}

unsigned QualitySettings::version() {
    return State().version;
}

void QualitySettings::Reset() {
    // Also drops levels given to SetLevels. Assigning in place keeps references from current()
    // valid.
    State() = QualityState{};
}

// Back to the defaults between test worlds (engine/core/ResetHooks.h).
const ResetHooks::Registrar kResetHook("QualitySettings", &QualitySettings::Reset);

}  // namespace engine
