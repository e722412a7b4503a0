/*
 * Turns smoothed frame times into a rate, folds it into the extremes and a short window of
 * samples, and prints them as corner labels. Update takes the readings and goes on doing so while
 * the display is hidden; OnGUI lays out and draws what Update left in deltaTime, fps and
 * fpsSamples. Start sets the text style, and OnDestroy logs the final figures.
 */
#include "performance/FPSDisplay.h"

#include <cmath>
#include <limits>
#include <numeric>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"

FPSDisplay::FPSDisplay() : minFps(std::numeric_limits<float>::infinity()) {}

void FPSDisplay::Awake() {
    if (transform().parent() == nullptr) engine::Object::DontDestroyOnLoad(&gameObject());
}

void FPSDisplay::Start() {
    InitializeGUI();
    if (engine::Application::isMobilePlatform()) {
        // Has to follow InitializeGUI, which would put the font size back to 24. The rectangles
        // placed there with the old offset are recomputed by OnGUI.
        offset = engine::Vector2(20.0f, 20.0f);
        style.fontSize = 30;
    }
}

void FPSDisplay::InitializeGUI() {
    style.fontStyle = engine::FontStyle::Bold;
    style.normal.textColor = engine::Color::white();
    style.fontSize = 24;
    style.wordWrap = false;
    UpdateRectPositions();
}

void FPSDisplay::UpdateRectPositions() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const float ox = offset.x;
    const float oy = offset.y;
    auto place = [&](float x, float yFps, float yMinMax, float yAvg, float yMs, float yStatus) {
        fpsRect = engine::Rect(x, yFps, kRectWidth, kRectHeight);
        minMaxRect = engine::Rect(x, yMinMax, kRectWidth, kRectHeight);
        avgRect = engine::Rect(x, yAvg, kRectWidth, kRectHeight);
        msRect = engine::Rect(x, yMs, kRectWidth, kRectHeight);
        statusRect = engine::Rect(x, yStatus, kRectWidth, kRectHeight);
    };
    const float left = ox;
    const float right = w - kRectWidth - ox;
    switch (screenAnchor) {
        case engine::TextAnchor::UpperLeft:
            place(left, oy, oy + 35, oy + 70, oy + 105, oy + 140);
            break;
        case engine::TextAnchor::UpperRight:
            place(right, oy, oy + 35, oy + 70, oy + 105, oy + 140);
            break;
        case engine::TextAnchor::LowerLeft:
            // The bottom anchors stack upwards from the FPS row: with h 1080 and oy 10 the rows
            // start at 1040, 1000, 965, 930 and 895, and the first one ends at 1070.
            place(left, h - 30 - oy, h - 70 - oy, h - 105 - oy, h - 140 - oy, h - 175 - oy);
            break;
        case engine::TextAnchor::LowerRight:
            place(right, h - 30 - oy, h - 70 - oy, h - 105 - oy, h - 140 - oy, h - 175 - oy);
            break;
        default:
            break;
    }
}

void FPSDisplay::Update() {
    if (engine::Input::GetKeyDown(toggleKey)) showFPS = !showFPS;

    // The first frame time seeds the smoothing: smoothing up from zero would read ten times the real rate on
    // the first frame and leave that as the maximum for good.
    const float frameTime = engine::Time::unscaledDeltaTime;
    if (deltaTime > 0.0f) {
        // Moves a tenth of the way to the new frame time. One 100 ms hitch at a steady 60 gives
        // about 25 ms, so minFps records 40 rather than 10.
        deltaTime += (frameTime - deltaTime) * 0.1f;
    } else {
        deltaTime = frameTime;
    }
    if (!(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;  // no time has passed: no reading
    fps = 1.0f / deltaTime;
    maxFps = std::max(maxFps, fps);
    minFps = std::min(minFps, fps);
    fpsSamples.push_back(fps);
    while (fpsSamples.size() > kSampleCount) fpsSamples.pop_front();
}

float FPSDisplay::GetAverageFPS() const {
    if (fpsSamples.empty()) return 0.0f;
    // The 0.0 makes the running sum a double. The result is the mean of the rates, not frames over
    // time: readings of 30 and 60 give 45, not 40.
    const double sum = std::accumulate(fpsSamples.begin(), fpsSamples.end(), 0.0);
    return static_cast<float>(sum / static_cast<double>(fpsSamples.size()));
}

namespace {

// A reading at a threshold counts as reaching it: a steady 60 frames per second reads 1 / (1/60) in float
// arithmetic, a few millionths either side of 60 after the smoothing, and must rate as 60.
constexpr float kThresholdTolerance = 0.01f;  // frames per second

bool Reaches(float value, float threshold) {
    return value >= threshold - kThresholdTolerance;
}

}  // namespace

engine::Color FPSDisplay::GetColorForFPS(float value) const {
    if (Reaches(value, goodThreshold)) return goodColor;
    if (Reaches(value, mediumThreshold)) return mediumColor;
    return badColor;
}

std::string FPSDisplay::GetPerformanceStatus(float value) const {
    if (Reaches(value, goodThreshold)) return "Status: Excellent";
    if (Reaches(value, mediumThreshold)) return "Status: Good";
    // This bound is fixed, unlike the two above, and has no colour of its own: with the default
    // thresholds 25 reads Fair but is drawn in badColor.
    if (Reaches(value, 20.0f)) return "Status: Fair";
    return "Status: Poor";
}

std::string FPSDisplay::FormatNumber(float value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Rounding here takes halves away from zero, where fmt alone would print 2.5 as 2. At one
    // decimal -0.04 becomes -0.0, which compares equal to 0.0 and is replaced below.
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(static_cast<double>(value) * scale) / scale;
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    return fmt::format("{:.{}f}", rounded, decimals);
}

void FPSDisplay::OnGUI() {
    if (!showFPS) return;
    UpdateRectPositions();
    // The tint is shared by all GUI drawing, so it is saved here and put back at the end;
    // otherwise the last label's colour would spill onto whatever is drawn next.
    const engine::Color previous = engine::GUI::color;
    const float average = GetAverageFPS();
    const float ms = deltaTime * 1000.0f;
    if (showFPS) {
        engine::GUI::color = GetColorForFPS(fps);
        engine::GUI::Label(fpsRect, "FPS: " + FormatNumber(fps, 0), style);
    }
    if (showMinMax) {
        engine::GUI::color = engine::Color::white();
        engine::GUI::Label(minMaxRect,
                           "Min: " + FormatNumber(minFps, 0) + "  Max: " + FormatNumber(maxFps, 0), style);
    }
    if (showAverage) {
        engine::GUI::color = GetColorForFPS(average);
        engine::GUI::Label(avgRect, "Avg: " + FormatNumber(average, 0), style);
    }
    if (showMS) {
        // Turns the milliseconds back into a rate, so 20 ms is judged as 50. Before the first
        // reading ms is 0, and the test avoids dividing by it.
        engine::GUI::color = GetColorForFPS(ms > 0.0f ? 1000.0f / ms : 0.0f);
        engine::GUI::Label(msRect, "MS: " + FormatNumber(ms, 1) + " ms", style);
    }
    if (showStatus) {
        engine::GUI::color = GetColorForFPS(fps);
        engine::GUI::Label(statusRect, GetPerformanceStatus(fps), style);
    }
    engine::GUI::color = previous;
}

void FPSDisplay::OnDestroy() {
    // With no reading taken, the minimum is logged as Infinity and the average as 0.
    engine::Debug::Log("FPS Statistics - Min: " + FormatNumber(minFps, 0) +
                       ", Max: " + FormatNumber(maxFps, 0) + ", Avg: " + FormatNumber(GetAverageFPS(), 0));
}
