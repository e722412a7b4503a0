#pragma once
// The game's screen: the size of the surface the game draws to, in pixels, its orientation and full-screen
// state. Screen coordinates everywhere in the engine are pixels with the origin at the bottom-left corner,
// x to the right and y up (the immediate-mode GUI alone counts y downwards from the top).
//
// The model starts at 1280 x 720, windowed, landscape-left, on a 1920 x 1080 display. The desktop front end
// reports its real window with SetResolution and its display with SetDisplayResolution, and listens for
// SetResolution calls made by game code (e.g. the adaptive quality halving the resolution) to resize its
// drawing surface. Main thread only.

#include <functional>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct Resolution {
    int width = 0;
    int height = 0;
    int refreshRate = 60;  // Hz
};

class Screen {
public:
    static constexpr int kMaxSize = 16384;

    static int width();
    static int height();
    static bool fullScreen();
    static void SetFullScreen(bool fullScreen);
    // Sets the drawing size. Sizes outside 1..kMaxSize are refused with a logged warning (nothing changes).
    // Listeners hear every accepted call, also one that repeats the current size.
    static void SetResolution(int width, int height, bool fullScreen);

    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static bool isLandscape();

    // Dots per inch of the display (96 on the desktop model).
    static float dpi();
    static void SetDpi(float dpi);

    // How long the screen may stay idle before the device dims it: kNeverSleep keeps it on while the game
    // runs, kSystemSetting (the start value) follows the device's setting; a positive value is seconds. The
    // desktop front end holds off the screen saver while it is kNeverSleep.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    // The display's own (native) mode.
    static Resolution currentResolution();
    static void SetDisplayResolution(const Resolution& resolution);

    using ResolutionListener = std::function<void(int width, int height, bool fullScreen)>;
    // Returns a token for RemoveResolutionListener.
    static int AddResolutionListener(ResolutionListener listener);
    static void RemoveResolutionListener(int token);

    // Back to the start-up model, listeners removed (tests call this between cases).
    static void Reset();
};

}  // namespace engine
