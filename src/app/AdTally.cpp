/*
 * Adds up ads shown and money earned per format from the event stream of two ad services. Observe
 * reduces each event it knows to a format, a count and an amount, then adds them to a map under
 * the mutex; other events leave before the lock. ToJson takes the same mutex, so a report never
 * sees a half-applied event.
 */
#include "app/AdTally.h"

#include <cmath>

namespace app {

namespace {

std::string FormatOf(const nlohmann::ordered_json& args) {
    auto it = args.find("format");
    if (it == args.end() || !it->is_string()) return "unknown";
    return it->get<std::string>();
}

// A missing or non-numeric field counts as 0, so the event itself is still tallied.
double NumberOf(const nlohmann::ordered_json& args, const char* key) {
    auto it = args.find(key);
    return it != args.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

void AdTally::Observe(std::string_view service, std::string_view call, const nlohmann::ordered_json& args) {
    if (service != "max" && service != "admob") return;
    std::string format;
    long shown = 0;
    double revenue = 0.0;
    if (service == "max") {
        // Full-screen ads are counted when displayed and paid in a separate event, so the payment
        // must not raise the count again.
        if (call == "onAdDisplayed") {
            format = FormatOf(args);
            shown = 1;
        } else if (call == "onAdRevenuePaid") {
            format = FormatOf(args);
            // For banners and mrecs the payment is the only event tallied here, so it carries both
            // the count and the amount.
            revenue = NumberOf(args, "revenue");
        } else if (call == "onBannerRevenuePaid" || call == "onMRecRevenuePaid") {
            format = call == "onBannerRevenuePaid" ? "banner" : "mrec";
            shown = 1;
            revenue = NumberOf(args, "revenue");
        } else {
            return;
        }
    } else {
        if (call == "onAdFullScreenContentOpened") {
            format = FormatOf(args);
            shown = 1;
        } else if (call == "onAdPaid") {
            format = FormatOf(args);
            // Micros are millionths of a currency unit: 2500 becomes 0.0025.
            revenue = NumberOf(args, "valueMicros") / 1e6;
        } else if (call == "onBannerImpression") {
            format = "banner";
            shown = 1;
        } else if (call == "onBannerPaid") {
            format = "banner";
            revenue = NumberOf(args, "valueMicros") / 1e6;
        } else {
            return;
        }
    }
    // A single NaN or infinity would spoil the running sum for good. Only the amount is zeroed;
    // the shown count still goes in.
    if (!std::isfinite(revenue) || revenue < 0.0) revenue = 0.0;
    std::lock_guard<std::mutex> lock(mutex_);
    Format& f = formats_[format];
    f.shown += shown;
    f.revenueUsd += revenue;
}

nlohmann::ordered_json AdTally::ToJson() const {
    auto micro = [](double v) { return std::round(v * 1e6) / 1e6; };
    std::lock_guard<std::mutex> lock(mutex_);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    Format total;
    for (const auto& [name, f] : formats_) {
        out[name] = {{"shown", f.shown}, {"revenueUsd", micro(f.revenueUsd)}};
        total.shown += f.shown;
        // Sums the unrounded amounts, so the total can differ from the printed parts: two formats
        // at 0.0000004 each print 0, while their total prints 0.000001.
        total.revenueUsd += f.revenueUsd;
    }
    out["total"] = {{"shown", total.shown}, {"revenueUsd", micro(total.revenueUsd)}};
    return out;
}

}  // namespace app
