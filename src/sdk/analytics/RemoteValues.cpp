/*
 * Keeps one boolean in step with remote configuration. The defaults hook offers the static's
 * current value, and the values hook later overwrites the static with what was fetched. Start only
 * registers the hooks; FirebaseManager and the SDK facade run them afterwards.
 */
#include "sdk/analytics/RemoteValues.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ResetHooks.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/Yieldra.h"

bool RemoteValues::DirectGameplay = false;

// Back to the build default for every test world (engine/core/ResetHooks.h).
const engine::ResetHooks::Registrar kResetHook("RemoteValues", [] { RemoteValues::DirectGameplay = false; });

RemoteValues* RemoteValues::instance() {
    return engine::FindObjectOfType<RemoteValues>(true);
}

void RemoteValues::Start() {
    engine::Ref<RemoteValues> self(this);
    FirebaseManager::Instance().setFirebaseRemoteValuesGameLogicFN(
        [self] {
            if (RemoteValues* values = self.get()) values->setFirebaseRemoteDefaults();
        },
        [self] {
            if (RemoteValues* values = self.get()) values->fetchFirebaseRemoveValues();
        });
    // With no SDK object the ByteBrew hook is skipped, and the Firebase hooks registered above
    // still stand.
    if (Yieldra* sdk = Yieldra::Instance()) {
        sdk->setByteFuntionsForGameLogic([self] {
            if (RemoteValues* values = self.get()) values->BtyeBrewRemoteSuccessMethod();
        });
    }
}

void RemoteValues::setFirebaseRemoteDefaults() {
    FirebaseManager::Instance().defaults[kDirectGameplayKey] = DirectGameplay;
}

void RemoteValues::fetchFirebaseRemoveValues() {
    SdkLog::Log("RemoteValues", "fetchRemoteValues");
    // The static is both argument and target, so a value read once is what the next read passes
    // in.
    DirectGameplay = FirebaseManager::Instance().GetRemoteValueBool(kDirectGameplayKey, DirectGameplay);
}
