#pragma once
// FPSDisplay: a small performance read-out in one corner of the screen, drawn with the immediate-mode GUI:
// frames per second, minimum and maximum, the average of the last 60 frames, the frame time in milliseconds
// and a one-word rating, each coloured green, yellow or red by thresholds. It survives scene loads, the
// toggle key shows or hides it, and it writes its statistics to the engine log when destroyed.
//
// Frame times are unscaled (real) seconds, smoothed from the first one; a frame in which no time passed gives
// no reading.
// Rectangles are GUI pixels (origin top-left, y down). Main thread only.

#include <deque>
#include <string>

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/GUIStyle.h"
#include "engine/ui/TextAnchor.h"

class FPSDisplay : public engine::Component {
public:
    static constexpr std::size_t kSampleCount = 60;
    static constexpr float kRectWidth = 200.0f;
    static constexpr float kRectHeight = 30.0f;

    engine::GUIStyle style;
    engine::Rect fpsRect, minMaxRect, avgRect, msRect, statusRect;
    float deltaTime = 0.0f;  // smoothed frame time, seconds
    float fps = 0.0f;
    float minFps;  // positive infinity until the first reading
    float maxFps = 0.0f;
    std::deque<float> fpsSamples;  // the last kSampleCount readings, oldest first
    bool showFPS = true;
    bool showMinMax = true;
    bool showAverage = true;
    bool showMS = true;
    bool showStatus = true;
    engine::TextAnchor screenAnchor = engine::TextAnchor::UpperLeft;
    engine::Vector2 offset{10.0f, 10.0f};  // pixels from the screen edges
    engine::Color goodColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color mediumColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color badColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::KeyCode toggleKey = engine::KeyCode::F12;
    float goodThreshold = 60.0f;    // frames per second at or above which goodColor is used
    float mediumThreshold = 30.0f;  // frames per second at or above which mediumColor is used

    FPSDisplay();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

    // The mean of fpsSamples, 0 when there is none.
    float GetAverageFPS() const;
    engine::Color GetColorForFPS(float value) const;
    // "Status: Excellent" / "Good" / "Fair" / "Poor".
    std::string GetPerformanceStatus(float value) const;
    // Bold white text of size 24 without word wrap, and the rectangles.
    void InitializeGUI();
    // Places the five rectangles at screenAnchor; an anchor other than the four corners leaves them.
    void UpdateRectPositions();

    // A value as the read-out prints it: rounded to `decimals` places, halves away from zero.
    static std::string FormatNumber(float value, int decimals);
};
