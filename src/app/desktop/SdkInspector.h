#pragma once
// SdkInspector: what the in-game SDK inspector shows, read from the SDK's live state. For each ad format and
// placement the game uses: the network that serves it, every gate that decides whether a request goes out
// (configured on, session number, the interstitial time gap, the poor-device gate, network reachability,
// consent, the facade being open, the app-open pause and delay), the load state on each network, the last
// event reported and the revenue so far. Above the rows, the state of the analytics back ends and of the ad
// event buffer: the answer to "why did no ad show?" and "where did that event go?".
//
// Reading has no side effect: no log line, no service call (ByteBrew's readiness is shown from the SDK's
// side only). Main thread only.

#include <string>
#include <vector>

namespace desktop {

class SdkInspector {
public:
    struct Gate {
        std::string name;    // the gate's state: "session", "time", "online" / "offline", "paused", ...
        bool open = true;    // the gate lets requests through
        std::string detail;  // e.g. "1/2" (now / needed)
    };
    struct Row {
        std::string format;     // "Banner", "Interstitial", ...
        std::string placement;  // "Menu", "GamePlay", ...
        std::string network;    // "AdMob", "MAX" or "-"
        std::vector<Gate> gates;
        std::string load;       // e.g. "AdMob loaded  MAX -"
        std::string lastEvent;  // e.g. "AdPaid (AdMob) 3 s ago", "-" for none
        double revenue = 0.0;   // reported so far, US dollars
        int payments = 0;
    };
    struct Snapshot {
        bool sdkPresent = false;
        std::vector<std::string> header;  // lines above the rows
        std::vector<Row> rows;
    };

    static Snapshot Take();
};

}  // namespace desktop
