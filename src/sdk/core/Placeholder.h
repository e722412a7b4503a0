#pragma once
// One placement object of the placement document. Every placement may carry all eight format members;
// which ones are read depends on the entry (see Root).

#include <string>

#include "engine/storage/JsonFields.h"
#include "sdk/core/AdType.h"

struct Placeholder {
    std::string Name;  // not used by the SDK
    AdType Inter;
    AdType RV;
    AdType SimpleBanner;
    AdType MedRect;
    AdType DoubleBanners;
    AdType OpenAd;
    AdType RVInter;
    AdType Config;

    bool operator==(const Placeholder&) const = default;
};

RUZO_JSON_FIELDS(Placeholder, Name, Inter, RV, SimpleBanner, MedRect, DoubleBanners, OpenAd, RVInter, Config)
