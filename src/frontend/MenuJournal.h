#pragma once
// MenuJournal: what the front end did in this run, for the autoplay report: notable steps ("claimed day 1:
// 100 cash", "unlocked character 1 by video") with their time, the panels shown, and the loading bar of the
// gameplay load as it moved (one sample per change). It outlives the menu scene, so the report can be
// written after gameplay took over. Process-wide, cleared by the engine's reset hooks. Main thread only.

#include <string>

#include <nlohmann/json.hpp>

class MenuJournal {
public:
    // A step, stamped with the engine's real time (virtual seconds in a headless run).
    static void Note(std::string what);
    // The panel now shown.
    static void Panel(const std::string& name);
    // The gameplay load: its start, and its bar each frame (kept only when it changed).
    static void LoadStarted(const std::string& scene);
    static void LoadBar(float value);

    // {"steps": [{"t", "what"}], "panels": [{"t", "panel"}], "gameplayLoad": {"scene", "startedAt",
    //  "bar": [{"t", "value"}]}} (gameplayLoad null before any load).
    static nlohmann::ordered_json ToJson();
    static bool empty();
    static void Clear();
};
