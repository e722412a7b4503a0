#pragma once
// RemoteValues: the game's own hook into remote configuration. It contributes the default of the one
// game-logic key, "DirectGameplay", and reads its value once remote configuration is active; the main menu
// reads the static DirectGameplay to go straight to gameplay.
//
// A scene component: on Start it registers its two Firebase hooks with FirebaseManager (used at the next
// Firebase initialisation) and a ByteBrew hook through the SDK facade. The hooks hold the component weakly:
// once it is destroyed they do nothing. Main thread only.

#include "engine/core/Component.h"

class RemoteValues : public engine::Component {
public:
    static constexpr const char* kDirectGameplayKey = "DirectGameplay";

    // The first RemoteValues among the loaded scene objects (looked up on demand); null when there is none.
    static RemoteValues* instance();

    // Start the game in the gameplay scene rather than the main menu. Remote key "DirectGameplay".
    static bool DirectGameplay;

    void Start() override;

    // The defaults hook: adds "DirectGameplay" with the current static value to FirebaseManager's defaults.
    void setFirebaseRemoteDefaults();
    // The values hook: reads "DirectGameplay" from remote configuration.
    void fetchFirebaseRemoveValues();
    // The ByteBrew hook; the game reads no ByteBrew values.
    void BtyeBrewRemoteSuccessMethod() {}
};
