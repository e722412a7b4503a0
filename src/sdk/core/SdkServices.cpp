/*
 * Keeps one process-wide bundle of service pointers; installing replaces all of it, clearing makes
 * every pointer null.
 */
#include "sdk/core/SdkServices.h"

namespace {
SdkServices& Slot() {
    static SdkServices services;
    return services;
}
}  // namespace

void SdkServices::Install(const SdkServices& services) {
    Slot() = services;
}
const SdkServices& SdkServices::Get() {
    return Slot();
}
void SdkServices::Clear() {
    Slot() = SdkServices{};
}
