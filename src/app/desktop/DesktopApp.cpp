/*
 * Plays the game in a window from loading the session to tearing it down. Each pass of the loop
 * pumps input, ticks the scripted ad requests, runs one engine frame, draws it and swaps. The
 * pieces meet through callbacks: clicks and keys arrive from the input pump, resolution changes
 * from the engine, and a screenshot key only raises a flag that the draw step answers. Lifetimes
 * are nested on purpose: the session and the window outlive the engine block, so graphics objects
 * are released while the context still exists.
 */
#include "app/desktop/DesktopApp.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/AdRequestScript.h"
#include "app/GameSession.h"
#include "app/desktop/AdLabels.h"
#include "app/desktop/AdOverlay.h"
#include "app/desktop/AudioOutput.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/FrameRenderer.h"
#include "app/desktop/InspectorOverlay.h"
#include "app/desktop/PngImage.h"
#include "app/desktop/SdlInput.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Debug.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"
#include "frontend/UrlOpener.h"
#include "platform/SimulatedPlatform.h"

namespace desktop {

namespace {

namespace fs = std::filesystem;

}  // namespace

// The session and the window are declared outside the inner block and so die after everything in
// it. The failure returns all come before session.Start, so there is no started session to stop on
// those paths.
int RunPlay(const app::AppOptions& options, const app::RuntimePaths& paths) {
    // The outside world first: a bad scenario or settings file is reported before any window opens.
    app::GameSession session;
    std::string error;
    if (!session.Load(paths, error)) {
        std::cerr << "ruzo play: " << error << "\n";
        return 2;
    }

    DesktopWindow window;
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    if (!window.Open(windowOptions, error)) {
        std::cerr << "ruzo play: " << error << "\n";
        return 3;
    }

    int status = 0;
    {
        engine::Engine engine(std::make_unique<engine::RealClock>());
        engine::InputSystem input;
        engine::UISystem ui;
        int width = 0;
        int height = 0;
        window.DrawableSize(width, height);
        // The engine learns the real surface size before the session starts. The resolution
        // listener is not registered yet, so this call does not resize the window.
        engine::Screen::SetResolution(width, height, options.fullscreen);
        // SDL reports a refresh rate of 0 when it is unknown, and 60 is used then. If the query
        // fails or gives an empty size, the display resolution is left as it was.
        SDL_DisplayMode mode{};
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
            engine::Screen::SetDisplayResolution(
                {mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60});

        FrameRenderer frame;
        if (!frame.Init(error)) {
            std::cerr << "ruzo play: " << error << "\n";
            return 3;
        }
        AudioOutput audio;
        // The result is ignored on purpose: without a device the run goes on silently.
        audio.Open(engine);

        // Registered before session.Start so that a scene loaded during the start is logged too.
        const int loadedToken =
            engine::SceneManager::AddSceneLoadedListener([](engine::Scene& scene, engine::LoadSceneMode) {
                engine::Debug::Log("ruzo play: scene " + scene.name);
            });
        session.Start(engine, options, paths, app::GameSession::Mode{false, true});
        // May be null, so each user below checks it and falls back: no service log entry, no
        // presenter, no banners, and the engine's own real time as the ads' clock.
        platform::SimulatedPlatform* sim = session.platform();

        // The menus' links open in the desktop's browser (web links only, UrlOpener checks them), and the
        // service log records them as the phone's opener would.
        UrlOpener::SetHandler([sim](const std::string& url) {
            if (sim != nullptr) sim->runtime().log().Write("device", "openURL", {{"url", url}});
            if (SDL_OpenURL(url.c_str()) != 0)
                engine::Debug::LogWarning("ruzo play: cannot open " + url + ": " + SDL_GetError());
        });

        // Full-screen ads come from the simulations' presenter (none with --skip-sdk).
        AdOverlay ads(sim != nullptr ? &sim->presenter() : nullptr,
                      [sim] { return sim != nullptr ? sim->runtime().Now() : engine::Time::Realtime(); });
        ads.placementLabel = FullScreenAdPlacement;
        ads.SetBannerBoard(sim != nullptr ? &sim->banners() : nullptr);
        ads.bannerLabel = BannerPlacement;
        frame.SetAdOverlay(&ads);
        // The SDK inspector: F1 shows or hides it.
        InspectorOverlay inspector;
        inspector.visible = options.inspector;
        frame.SetInspector(&inspector);

        // Game code changing the resolution or full-screen state resizes the window.
        bool resizing = false;
        // Captures locals of this block by reference, so it has to be removed before they go. The
        // flag cuts recursion: if changing the window notifies this listener again, the nested
        // call returns at once.
        const int resolutionToken = engine::Screen::AddResolutionListener([&](int w, int h, bool full) {
            if (resizing) return;
            resizing = true;
            window.SetFullscreen(full);
            // Sizes are drawing-surface pixels; the window counts in its own units (they differ on
            // high-density displays). The size the window already has is no change (it is what the window
            // reported).
            int dw = 0, dh = 0, ww = 0, wh = 0;
            window.DrawableSize(dw, dh);
            window.WindowSize(ww, wh);
            // Converts pixels to window units. With a 2560-pixel surface on a 1280-unit window, a
            // request for 1920 pixels gives 1920 * 1280 / 2560 = 960 units. The surface sizes are
            // divisors, hence the checks against 0.
            if (!full && (dw != w || dh != h) && dw > 0 && dh > 0) window.SetSize(w * ww / dw, h * wh / dh);
            resizing = false;
        });

        bool screenshotWanted = false;
        SdlInput sdlInput(window.sdlWindow());
        // The ads are drawn above the game's UI, so they get the click first; the UI sees it only
        // when no ad took it.
        sdlInput.onLeftClick = [&](float x, float y) {
            return ads.HandleClick(x, y) || frame.ui().HandleClick(x, y);
        };
        sdlInput.onKeyDown = [&](int scancode) {
            switch (scancode) {
                case SDL_SCANCODE_F1:
                    inspector.Toggle();
                    return true;
                case SDL_SCANCODE_F3:
                    frame.scene().showPhysicsDebug = !frame.scene().showPhysicsDebug;
                    return true;
                case SDL_SCANCODE_F10:
                    screenshotWanted = true;
                    return true;
                case SDL_SCANCODE_F11:
                    engine::Screen::SetFullScreen(!engine::Screen::fullScreen());
                    // Does nothing when the window is already in that state, for instance because
                    // the resolution listener switched it during the line above.
                    window.SetFullscreen(engine::Screen::fullScreen());
                    return true;
                case SDL_SCANCODE_ESCAPE:
                    return ads.HandleEscape();
                default:
                    return false;
            }
        };

        int shotNumber = 0;
        // Last value passed on to SDL. Starting from the system setting means SDL is called only
        // once the game asks for something else.
        int sleepTimeout = engine::Screen::kSystemSetting;
        // --ad-request: debug requests at their times (real seconds since start), their outcomes logged.
        app::AdRequestScript adScript(app::AdRequestScript::FromOptions(options.adRequests));
        while (true) {
            sdlInput.PumpEvents();
            adScript.Tick(engine.clock().Now());
            // A false result leaves the loop before anything is drawn, and the clean-up after the
            // loop runs.
            if (!engine.RunFrame()) break;
            // Any positive count becomes interval 1, so a count of 2 still swaps at every blank.
            // Calling this each frame is cheap because the window ignores an unchanged interval.
            window.SetVSync(engine::QualitySettings::vSyncCount() > 0 ? 1 : 0);
            // The game keeps the screen on (kNeverSleep) or leaves it to the system.
            if (engine::Screen::sleepTimeout() != sleepTimeout) {
                sleepTimeout = engine::Screen::sleepTimeout();
                if (sleepTimeout == engine::Screen::kNeverSleep) {
                    SDL_DisableScreenSaver();
                } else {
                    SDL_EnableScreenSaver();
                }
            }
            // Read again each frame so that a resize shows at once. Frame buffer 0 is bound
            // because the renderer draws into whatever is bound when it is called.
            window.DrawableSize(width, height);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            frame.Draw(width, height, engine::Time::unscaledDeltaTime);
            if (screenshotWanted) {
                // Cleared before the attempt, so a failed save is reported once and not repeated
                // every frame.
                screenshotWanted = false;
                const fs::path dir = paths.dataDir / "screenshots";
                std::error_code ec;
                fs::create_directories(dir, ec);
                char name[48];
                // The first shot, taken at frame 120, is named ruzo-120-1.png. The longest name
                // takes 5 + 20 + 1 + 11 + 4 = 41 characters with a 64-bit frame count, which fits
                // the buffer with its terminator.
                std::snprintf(name, sizeof(name), "ruzo-%ld-%d.png", engine::Time::frameCount, ++shotNumber);
                // Reads the picture just drawn. This has to happen before the swap, after which
                // the back buffer's content is undefined.
                glReadBuffer(GL_BACK);
                std::string shotError;
                const std::string path = (dir / name).string();
                if (PngImage::FromFramebuffer(width, height).Save(path, shotError)) {
                    engine::Debug::Log("ruzo play: screenshot " + path);
                } else {
                    engine::Debug::LogError("ruzo play: screenshot not saved: " + shotError);
                }
            }
            window.Swap();
        }
        engine::Screen::RemoveResolutionListener(resolutionToken);
        engine::SceneManager::RemoveSceneLoadedListener(loadedToken);
        // The overlays are declared after the renderer and are destroyed before it, so its
        // pointers to them are cleared first.
        frame.SetAdOverlay(nullptr);
        frame.SetInspector(nullptr);
        UrlOpener::SetHandler(nullptr);
        audio.Close();
    }
    // The engine is gone (its objects were torn down while the services still answered).
    session.Stop();
    return status;
}

}  // namespace desktop
