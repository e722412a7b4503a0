/*
 * Turns the JSON text of a scenario file into a Scenario, refusing anything it does not recognise.
 * LoadScenario reads the file and ParseScenario parses it, then ReadScenario passes each section
 * to its own Read function. These share one Reader, which checks types and ranges, leaves the
 * default in place for a missing key and keeps the first error with the path of the key at fault.
 * The result is built in a local Scenario and moved to the caller after everything has passed, so
 * a failed load leaves the caller's object untouched.
 */
#include "platform/ScenarioLoader.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonText.h"
#include "engine/storage/TextFile.h"

namespace platform {
namespace {

using J = nlohmann::ordered_json;

// 16 MiB, the size limit handed to the file read.
constexpr std::size_t kMaxScenarioBytes = 16u << 20;

// Walks the document, remembering the first error. Each reader returns false once an error is recorded, so
// the callers can stop at once.
class Reader {
public:
    // Empty means no error so far; ok() depends on that, so a failure has to carry a non-empty
    // text.
    std::string error;

    // Keeps the first error, since later ones are often its consequences. It returns false in
    // every case, which lets a reader fail with a single return statement.
    bool Fail(const std::string& path, const std::string& message) {
        if (error.empty()) error = path + ": " + message;
        return false;
    }
    bool ok() const { return error.empty(); }

    // Builds the dotted path used in messages: "device" and "charging" give "device.charging",
    // while a key at the root, whose path is empty, stands alone.
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

    // `j` must be an object whose keys are all in `allowed`.
    bool Object(const J& j, const std::string& path, std::initializer_list<const char*> allowed) {
        // The root object has an empty path, so its error is reported under the name "scenario".
        if (!j.is_object()) return Fail(path.empty() ? "scenario" : path, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known =
                std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
            // An unknown key is an error because a misspelt one would otherwise be skipped and its
            // default used without notice.
            if (!known) return Fail(Join(path, it.key()), "unknown key");
        }
        return true;
    }

    // Returns a pointer into the parsed document, valid while that document lives unchanged, or
    // null when the key is missing.
    static const J* Find(const J& obj, const char* key) {
        auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    // Sets the pattern for the readers below: a missing key leaves `out` as it was and succeeds
    // unless an error is already recorded, and a value of the wrong type fails without touching
    // `out`. The caller therefore puts the default in `out` beforehand.
    bool Bool(const J& obj, const std::string& path, const char* key, bool& out) {
        const J* v = Find(obj, key);
        if (!v) return ok();
        if (!v->is_boolean()) return Fail(Join(path, key), "expected true or false");
        out = v->get<bool>();
        return true;
    }

    bool Number(const J& obj, const std::string& path, const char* key, double& out, double min, double max) {
        const J* v = Find(obj, key);
        if (!v) return ok();
        if (!v->is_number()) return Fail(Join(path, key), "expected a number");
        double d = v->get<double>();
        // The finite test is needed besides the bounds, because NaN compares false with both of
        // them and would pass.
        if (!std::isfinite(d) || d < min || d > max) return Fail(Join(path, key), RangeText(min, max));
        out = d;
        return true;
    }

    bool Int(const J& obj, const std::string& path, const char* key, int& out, int min, int max) {
        const J* v = Find(obj, key);
        if (!v) return ok();
        std::int64_t i = 0;
        if (!AsInteger(*v, i)) return Fail(Join(path, key), "expected a whole number");
        // Compared while still 64 bits wide; narrowing first could turn 4294967297 into 1 and let
        // it through.
        if (i < min || i > max) return Fail(Join(path, key), RangeText(min, max));
        out = static_cast<int>(i);
        return true;
    }

    bool Int64(const J& obj, const std::string& path, const char* key, std::int64_t& out, std::int64_t min,
               std::int64_t max) {
        const J* v = Find(obj, key);
        if (!v) return ok();
        std::int64_t i = 0;
        if (!AsInteger(*v, i)) return Fail(Join(path, key), "expected a whole number");
        if (i < min || i > max) return Fail(Join(path, key), RangeText(double(min), double(max)));
        out = i;
        return true;
    }

    // Tells three cases apart: a missing key keeps the default delay, null clears it so that the
    // service never answers, and a number from 0 to 1e9 replaces it.
    bool Delay(const J& obj, const std::string& path, const char* key, std::optional<double>& out) {
        const J* v = Find(obj, key);
        if (!v) return ok();
        if (v->is_null()) {
            out.reset();
            return true;
        }
        if (!v->is_number()) return Fail(Join(path, key), "expected a non-negative number or null");
        double d = v->get<double>();
        if (!std::isfinite(d) || d < 0.0 || d > 1e9)
            return Fail(Join(path, key), "expected a non-negative number or null");
        out = d;
        return true;
    }

    bool String(const J& obj, const std::string& path, const char* key, std::string& out) {
        const J* v = Find(obj, key);
        if (!v) return ok();
        if (!v->is_string()) return Fail(Join(path, key), "expected a string");
        out = v->get<std::string>();
        return true;
    }

    bool OptionalString(const J& obj, const std::string& path, const char* key,
                        std::optional<std::string>& out) {
        // As with Delay, null is a value of its own here: it clears the string, whereas a missing
        // key keeps what was there.
        const J* v = Find(obj, key);
        if (!v) return ok();
        if (v->is_null()) {
            out.reset();
            return true;
        }
        if (!v->is_string()) return Fail(Join(path, key), "expected a string or null");
        out = v->get<std::string>();
        return true;
    }

    // A string that must be one of `names`; `index` receives its position.
    bool Choice(const J& obj, const std::string& path, const char* key,
                std::initializer_list<const char*> names, int& index) {
        // With the key missing, `index` keeps the caller's value, so callers seed it with the
        // position of the current default before the call.
        const J* v = Find(obj, key);
        if (!v) return ok();
        std::string list;
        int i = 0;
        for (const char* n : names) {
            if (v->is_string() && v->get<std::string>() == n) {
                index = i;
                return true;
            }
            // The names are gathered during the search so that a failure can list them, as in:
            // expected one of "android", "linux". A value that is not a string runs through the
            // whole loop and ends in the same message.
            list += (i ? ", " : "") + std::string("\"") + n + "\"";
            ++i;
        }
        return Fail(Join(path, key), "expected one of " + list);
    }

    // "ok" or an error name understood by `parse`.
    template <class Code, class ParseFn>
    bool OkOrCode(const J& obj, const std::string& path, const char* key, Code& out, Code okValue,
                  ParseFn parse, const char* examples) {
        const J* v = Find(obj, key);
        if (!v) return ok();
        if (v->is_string()) {
            std::string s = v->get<std::string>();
            if (s == "ok") {
                out = okValue;
                return true;
            }
            Code c{};
            // A name that parses to the success code itself is refused, which leaves "ok" as the
            // one way to write success.
            if (parse(s, c) && c != okValue) {
                out = c;
                return true;
            }
        }
        return Fail(Join(path, key), std::string("expected \"ok\" or an error name such as ") + examples);
    }

private:
    // Accepts whole numbers however they are written, so 3, 3.0 and 3e0 all give 3, while 3.5
    // fails. Range checks are left to the caller.
    static bool AsInteger(const J& v, std::int64_t& out) {
        if (v.is_number_integer()) {
            // An unsigned value above the signed 64-bit maximum would turn negative in the
            // conversion below, so it is rejected first.
            if (v.is_number_unsigned() &&
                v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                return false;
            out = v.get<std::int64_t>();
            return true;
        }
        if (v.is_number_float()) {
            double d = v.get<double>();
            // The limit of 9e15 lies just under 2^53 (about 9.007e15), below which a double holds
            // every whole number exactly. It also keeps the cast within the 64-bit range.
            if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > 9e15) return false;
            out = static_cast<std::int64_t>(d);
            return true;
        }
        return false;
    }

    static std::string RangeText(double min, double max) {
        std::ostringstream s;
        // The classic locale keeps the decimal point and leaves out digit grouping, whatever
        // locale the process has set.
        s.imbue(std::locale::classic());
        s << "expected a number from " << min << " to " << max;
        return s.str();
    }
};

constexpr int kMaxInt = std::numeric_limits<int>::max();

// Reads a plain list of times. It is collected in a local vector, so a bad element leaves `out`
// unchanged, and the error names its position, for example "device.lowMemoryAt[2]".
bool ReadTimes(Reader& r, const J& obj, const std::string& path, const char* key, std::vector<double>& out) {
    const J* v = Reader::Find(obj, key);
    if (!v) return true;
    std::string p = Reader::Join(path, key);
    if (!v->is_array()) return r.Fail(p, "expected an array of times");
    std::vector<double> times;
    for (std::size_t i = 0; i < v->size(); ++i) {
        const J& e = (*v)[i];
        if (!e.is_number() || !std::isfinite(e.get<double>()) || e.get<double>() < 0.0)
            return r.Fail(p + "[" + std::to_string(i) + "]", "expected a non-negative number");
        times.push_back(e.get<double>());
    }
    // The file may give the times in any order: [9, 3] becomes [3, 9].
    std::sort(times.begin(), times.end());
    out = times;
    return true;
}

// An array of objects with "at" and more keys; `each` reads the rest of one element.
template <class T, class Each>
bool ReadTimeline(Reader& r, const J& obj, const std::string& path, const char* key,
                  std::initializer_list<const char*> allowed, std::vector<T>& out, Each each) {
    // Shared by the device, network and focus timelines. `each` receives the element, its path for
    // messages and the item to fill, and returns false once it has recorded an error.
    const J* v = Reader::Find(obj, key);
    if (!v) return true;
    std::string p = Reader::Join(path, key);
    if (!v->is_array()) return r.Fail(p, "expected an array");
    std::vector<T> items;
    for (std::size_t i = 0; i < v->size(); ++i) {
        std::string ep = p + "[" + std::to_string(i) + "]";
        const J& e = (*v)[i];
        if (!r.Object(e, ep, allowed)) return false;
        // Checked separately because Number accepts a missing key, which would quietly place the
        // change at time 0.
        if (!Reader::Find(e, "at"))
            return r.Fail(Reader::Join(ep, "at"), "missing; expected a time in seconds");
        T item;
        if (!r.Number(e, ep, "at", item.at, 0.0, 1e9)) return false;
        if (!each(e, ep, item)) return false;
        items.push_back(item);
    }
    // Pump in ScenarioDriver walks its lists front to back and stops at the first change not yet
    // due, so they must be in time order. The sort is stable: of two changes at the same time, the
    // one written later in the file is applied last and decides the final state.
    std::stable_sort(items.begin(), items.end(), [](const T& a, const T& b) { return a.at < b.at; });
    out = items;
    return true;
}

bool ReadClock(Reader& r, const J& j, Scenario::Clock& c) {
    const std::string p = "clock";
    if (!r.Object(j, p, {"start", "utcOffsetMinutes"})) return false;
    if (!r.String(j, p, "start", c.start)) return false;
    // The text and the seconds must describe the same instant. Without "start" both defaults stay
    // and already agree, so parsing is needed just when the file supplies the text.
    if (Reader::Find(j, "start") && !ParseIsoInstant(c.start, c.startUnixSeconds))
        return r.Fail("clock.start", "expected an ISO 8601 time such as \"2026-12-25T10:00:00Z\"");
    // The bounds are 14 hours either side of UTC.
    return r.Int(j, p, "utcOffsetMinutes", c.utcOffsetMinutes, -840, 840);
}

bool ReadDevice(Reader& r, const J& j, Scenario::Device& d) {
    const std::string p = "device";
    if (!r.Object(j, p,
                  {"platform", "totalMemoryMB", "freeMemoryMB", "heapUsedMB", "batteryLevel", "charging",
                   "temperatureC", "failReadings", "screenWidthDp", "lowMemoryAt", "changes"}))
        return false;
    // The enum is turned into a position in the name list and back, so a missing "platform"
    // returns the default unchanged.
    int platform = d.platform == DevicePlatform::Android ? 0 : 1;
    if (!r.Choice(j, p, "platform", {"android", "linux"}, platform)) return false;
    d.platform = platform == 0 ? DevicePlatform::Android : DevicePlatform::Linux;
    if (!r.Int(j, p, "totalMemoryMB", d.totalMemoryMB, 0, 1 << 22)) return false;
    if (!r.Int(j, p, "freeMemoryMB", d.freeMemoryMB, 0, 1 << 22)) return false;
    if (!r.Int(j, p, "heapUsedMB", d.heapUsedMB, 0, 1 << 22)) return false;
    if (!r.Number(j, p, "batteryLevel", d.batteryLevel, 0.0, 1.0)) return false;
    if (!r.Bool(j, p, "charging", d.charging)) return false;
    if (!r.Number(j, p, "temperatureC", d.temperatureC, -50.0, 150.0)) return false;
    if (!r.Bool(j, p, "failReadings", d.failReadings)) return false;
    if (!r.Int(j, p, "screenWidthDp", d.screenWidthDp, 1, 100000)) return false;
    if (!ReadTimes(r, j, p, "lowMemoryAt", d.lowMemoryAt)) return false;
    return ReadTimeline(r, j, p, "changes",
                        {"at", "freeMemoryMB", "batteryLevel", "charging", "temperatureC"}, d.changes,
                        [&](const J& e, const std::string& ep, Scenario::DeviceChange& c) {
                            // Each field is set just when its key is present, so an empty optional
                            // means that the reading does not change at this time. A change
                            // holding only "charging" leaves memory, battery level and temperature
                            // empty. The reading goes through a plain local because the Reader
                            // functions do not write to an optional.
                            if (Reader::Find(e, "freeMemoryMB")) {
                                int v = 0;
                                if (!r.Int(e, ep, "freeMemoryMB", v, 0, 1 << 22)) return false;
                                c.freeMemoryMB = v;
                            }
                            if (Reader::Find(e, "batteryLevel")) {
                                double v = 0;
                                if (!r.Number(e, ep, "batteryLevel", v, 0.0, 1.0)) return false;
                                c.batteryLevel = v;
                            }
                            if (Reader::Find(e, "charging")) {
                                bool v = false;
                                if (!r.Bool(e, ep, "charging", v)) return false;
                                c.charging = v;
                            }
                            if (Reader::Find(e, "temperatureC")) {
                                double v = 0;
                                if (!r.Number(e, ep, "temperatureC", v, -50.0, 150.0)) return false;
                                c.temperatureC = v;
                            }
                            return true;
                        });
}

bool ReadNetwork(Reader& r, const J& j, Scenario::Network& n) {
    const std::string p = "network";
    if (!r.Object(j, p, {"reachable", "changes"})) return false;
    if (!r.Bool(j, p, "reachable", n.reachable)) return false;
    return ReadTimeline(r, j, p, "changes", {"at", "reachable"}, n.changes,
                        [&](const J& e, const std::string& ep, Scenario::ReachabilityChange& c) {
                            // Required, because a new item starts as reachable and a forgotten key
                            // would silently mean that the network came back.
                            if (!Reader::Find(e, "reachable"))
                                return r.Fail(Reader::Join(ep, "reachable"),
                                              "missing; expected true or false");
                            return r.Bool(e, ep, "reachable", c.reachable);
                        });
}

bool ReadApp(Reader& r, const J& j, Scenario::App& a) {
    const std::string p = "app";
    if (!r.Object(j, p, {"focus"})) return false;
    return ReadTimeline(r, j, p, "focus", {"at", "focused"}, a.focus,
                        [&](const J& e, const std::string& ep, Scenario::FocusChange& c) {
                            // Required for the same reason as "reachable" in the network changes:
                            // the item's default is focused.
                            if (!Reader::Find(e, "focused"))
                                return r.Fail(Reader::Join(ep, "focused"), "missing; expected true or false");
                            return r.Bool(e, ep, "focused", c.focused);
                        });
}

bool ReadAgeSignals(Reader& r, const J& j, Scenario::AgeSignals& a) {
    const std::string p = "ageSignals";
    if (!r.Object(j, p, {"answer", "delay"})) return false;
    if (!r.String(j, p, "answer", a.answer)) return false;
    return r.Delay(j, p, "delay", a.delay);
}

bool ReadConsent(Reader& r, const J& j, Scenario::Consent& c) {
    const std::string p = "consent";
    if (!r.Object(j, p,
                  {"status", "canRequestAds", "formRequired", "refused", "updateDelay", "formDelay",
                   "updateError", "formError"}))
        return false;
    // The position in the name list is cast straight to the enum, so the names must stay in the
    // enum's numeric order, starting at zero. A new status has to be added at the same place in
    // both.
    int status = static_cast<int>(c.status);
    if (!r.Choice(j, p, "status", {"unknown", "notRequired", "required", "obtained"}, status)) return false;
    c.status = static_cast<UmpConsentStatus>(status);
    // The chain stops at the first failure, possibly with some fields already written. That does
    // no harm, because ParseScenario throws its local Scenario away on an error.
    return r.Bool(j, p, "canRequestAds", c.canRequestAds) && r.Bool(j, p, "formRequired", c.formRequired) &&
           r.Bool(j, p, "refused", c.refused) && r.Delay(j, p, "updateDelay", c.updateDelay) &&
           r.Delay(j, p, "formDelay", c.formDelay) && r.OptionalString(j, p, "updateError", c.updateError) &&
           r.OptionalString(j, p, "formError", c.formError);
}

// Unlike Choice, this accepts two spellings of the same outcome, "cancelled" and "canceled"; the
// error message lists just the first.
bool ReadOutcome(Reader& r, const J& j, const std::string& p, const char* key, FirebaseTaskOutcome& out) {
    const J* v = Reader::Find(j, key);
    if (!v) return true;
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        // The comma expression stores the outcome and then returns true; the two lines below work
        // the same way.
        if (s == "succeeded") return out = FirebaseTaskOutcome::Succeeded, true;
        if (s == "failed") return out = FirebaseTaskOutcome::Failed, true;
        if (s == "cancelled" || s == "canceled") return out = FirebaseTaskOutcome::Cancelled, true;
    }
    return r.Fail(Reader::Join(p, key), "expected one of \"succeeded\", \"failed\", \"cancelled\"");
}

bool ReadFirebase(Reader& r, const J& j, Scenario::Firebase& f) {
    const std::string p = "firebase";
    if (!r.Object(j, p,
                  {"dependencyStatus", "dependencyDelay", "remoteConfigMissing", "remoteConfig",
                   "messagingTokenDelay"}))
        return false;
    if (const J* v = Reader::Find(j, "dependencyStatus")) {
        if (!v->is_string() || !ParseDependencyStatus(v->get<std::string>(), f.dependencyStatus))
            return r.Fail("firebase.dependencyStatus",
                          "expected \"Available\" or an Unavailable status such as \"UnavailableMissing\"");
    }
    if (!r.Delay(j, p, "dependencyDelay", f.dependencyDelay) ||
        !r.Bool(j, p, "remoteConfigMissing", f.remoteConfigMissing) ||
        !r.Delay(j, p, "messagingTokenDelay", f.messagingTokenDelay))
        return false;
    const J* rc = Reader::Find(j, "remoteConfig");
    // Without this section the remote configuration keeps its defaults: no values, and a fetch and
    // an activation that both succeed.
    if (!rc) return true;
    const std::string rp = "firebase.remoteConfig";
    auto& c = f.remoteConfig;
    if (!r.Object(*rc, rp, {"values", "fetch", "fetchDelay", "activate", "activateDelay"})) return false;
    if (!ReadOutcome(r, *rc, rp, "fetch", c.fetch) || !r.Delay(*rc, rp, "fetchDelay", c.fetchDelay) ||
        !ReadOutcome(r, *rc, rp, "activate", c.activate) ||
        !r.Delay(*rc, rp, "activateDelay", c.activateDelay))
        return false;
    if (const J* values = Reader::Find(*rc, "values")) {
        if (!values->is_object()) return r.Fail(rp + ".values", "expected an object");
        std::map<std::string, std::string> out;
        for (auto it = values->begin(); it != values->end(); ++it) {
            const J& v = it.value();
            // A string is stored without its JSON quotes, and the other accepted types as compact
            // JSON text: "abc" gives abc, true gives true, and {"a": 1} gives {"a":1}. Null has no
            // text form here and is refused.
            if (v.is_string()) {
                out[it.key()] = v.get<std::string>();
            } else if (v.is_boolean() || v.is_number() || v.is_object() || v.is_array()) {
                // The arguments ask for one line without indentation. The replace handler
                // substitutes invalid UTF-8 inside nested strings, where the default handler would
                // throw an exception.
                out[it.key()] = v.dump(-1, ' ', false, J::error_handler_t::replace);
            } else {
                return r.Fail(rp + ".values." + it.key(),
                              "expected a string, number, boolean, object or array");
            }
        }
        c.values = std::move(out);
    }
    return true;
}

bool ReadByteBrew(Reader& r, const J& j, Scenario::ByteBrew& b) {
    const std::string p = "byteBrew";
    return r.Object(j, p, {"initDelay", "remoteConfigDelay"}) && r.Delay(j, p, "initDelay", b.initDelay) &&
           r.Delay(j, p, "remoteConfigDelay", b.remoteConfigDelay);
}

bool ReadSolarEngine(Reader& r, const J& j, Scenario::SolarEngine& s) {
    const std::string p = "solarEngine";
    return r.Object(j, p, {"initCode", "initDelay", "attributionDelay"}) &&
           r.Int(j, p, "initCode", s.initCode, -kMaxInt, kMaxInt) &&
           r.Delay(j, p, "initDelay", s.initDelay) && r.Delay(j, p, "attributionDelay", s.attributionDelay);
}

bool ReadShow(Reader& r, const J& j, const std::string& p, bool& showOk) {
    // Shared by the AdMob and MAX units: "ok" is position 0 and "fail" position 1, and the seed
    // keeps the inherited setting when "show" is missing.
    int show = showOk ? 0 : 1;
    if (!r.Choice(j, p, "show", {"ok", "fail"}, show)) return false;
    showOk = show == 0;
    return true;
}

bool ReadAdmobUnit(Reader& r, const J& j, const std::string& p, AdmobUnitScript& u) {
    if (!r.Object(j, p,
                  {"fill", "loadDelay", "loadError", "show", "showError", "duration", "reward",
                   "revenueMicros", "currency", "paidBeforeClose", "click"}))
        return false;
    // `u` arrives already filled, with the built-in defaults or with the values of "*", so each
    // key given here overrides one inherited value. For "duration", null means that the ad never
    // closes by itself.
    return r.Bool(j, p, "fill", u.fill) && r.Delay(j, p, "loadDelay", u.loadDelay) &&
           r.String(j, p, "loadError", u.loadError) && ReadShow(r, j, p, u.showOk) &&
           r.String(j, p, "showError", u.showError) && r.Delay(j, p, "duration", u.duration) &&
           r.Bool(j, p, "reward", u.reward) &&
           r.Int64(j, p, "revenueMicros", u.revenueMicros, 0, std::int64_t(1) << 50) &&
           r.String(j, p, "currency", u.currency) && r.Bool(j, p, "paidBeforeClose", u.paidBeforeClose) &&
           r.Bool(j, p, "click", u.click);
}

bool ReadMaxUnit(Reader& r, const J& j, const std::string& p, MaxUnitScript& u) {
    if (!r.Object(j, p,
                  {"fill", "loadDelay", "loadError", "show", "showError", "duration", "reward", "revenue",
                   "network", "paidBeforeClose", "click"}))
        return false;
    // Follows the AdMob reader, except that the revenue is a decimal number from 0 to 1e6 instead
    // of whole micros and that a network name takes the place of the currency.
    return r.Bool(j, p, "fill", u.fill) && r.Delay(j, p, "loadDelay", u.loadDelay) &&
           r.String(j, p, "loadError", u.loadError) && ReadShow(r, j, p, u.showOk) &&
           r.String(j, p, "showError", u.showError) && r.Delay(j, p, "duration", u.duration) &&
           r.Bool(j, p, "reward", u.reward) && r.Number(j, p, "revenue", u.revenue, 0.0, 1e6) &&
           r.String(j, p, "network", u.network) && r.Bool(j, p, "paidBeforeClose", u.paidBeforeClose) &&
           r.Bool(j, p, "click", u.click);
}

// "*" first, then every named unit on top of it.
template <class Unit, class ReadUnit>
bool ReadUnits(Reader& r, const J& j, const std::string& p, Unit& any, std::map<std::string, Unit>& units,
               ReadUnit readUnit) {
    if (!j.is_object()) return r.Fail(p, "expected an object keyed by ad unit id");
    // Read before the loop so that the position of "*" in the file does not matter. It changes
    // `any` in place, and that script also serves the ids that are not listed.
    if (const J* star = Reader::Find(j, "*")) {
        if (!readUnit(r, *star, p + ".*", any)) return false;
    }
    std::map<std::string, Unit> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "*") continue;
        // Each unit starts as a copy of the finished "*" script. If "*" sets loadDelay to 3 and a
        // unit sets just fill to false, that unit has loadDelay 3 and fill false.
        Unit u = any;
        if (!readUnit(r, it.value(), p + "." + it.key(), u)) return false;
        out[it.key()] = u;
    }
    units = std::move(out);
    return true;
}

// Maps "ok" and "fail" to a flag for both ad networks, in the same way as ReadShow.
bool ReadInit(Reader& r, const J& j, const std::string& p, bool& initOk) {
    int init = initOk ? 0 : 1;
    if (!r.Choice(j, p, "init", {"ok", "fail"}, init)) return false;
    initOk = init == 0;
    return true;
}

bool ReadAdmob(Reader& r, const J& j, Scenario::Admob& a) {
    const std::string p = "admob";
    if (!r.Object(j, p, {"init", "initDelay", "units"})) return false;
    if (!ReadInit(r, j, p, a.initOk) || !r.Delay(j, p, "initDelay", a.initDelay)) return false;
    const J* units = Reader::Find(j, "units");
    // Without "units" the built-in script stays in force and the map stays empty, so every id
    // behaves alike.
    return !units || ReadUnits(r, *units, p + ".units", a.anyUnit, a.units, ReadAdmobUnit);
}

bool ReadMax(Reader& r, const J& j, Scenario::Max& m) {
    const std::string p = "max";
    if (!r.Object(j, p, {"init", "initDelay", "units"})) return false;
    if (!ReadInit(r, j, p, m.initOk) || !r.Delay(j, p, "initDelay", m.initDelay)) return false;
    const J* units = Reader::Find(j, "units");
    return !units || ReadUnits(r, *units, p + ".units", m.anyUnit, m.units, ReadMaxUnit);
}

bool ReadReview(Reader& r, const J& j, Scenario::Review& v) {
    const std::string p = "review";
    if (!r.Object(j, p, {"request", "launch", "requestDelay", "launchDelay"})) return false;
    // The parse function knows the error names and OkOrCode handles "ok", so request and launch
    // can fail independently of each other.
    return r.OkOrCode(j, p, "request", v.request, ReviewErrorCode::NoError, ParseReviewErrorCode,
                      "\"PlayStoreNotFound\"") &&
           r.OkOrCode(j, p, "launch", v.launch, ReviewErrorCode::NoError, ParseReviewErrorCode,
                      "\"PlayStoreNotFound\"") &&
           r.Delay(j, p, "requestDelay", v.requestDelay) && r.Delay(j, p, "launchDelay", v.launchDelay);
}

bool ReadUpdate(Reader& r, const J& j, Scenario::Update& u) {
    const std::string p = "update";
    if (!r.Object(j, p,
                  {"available", "check", "start", "complete", "stalenessDays", "priority", "checkDelay",
                   "downloadSeconds"}))
        return false;
    // The check, start and complete steps each have their own result, so a scenario can let an
    // update fail at any one of them. downloadSeconds is a plain number and not a delay: null is
    // an error here.
    return r.Bool(j, p, "available", u.available) &&
           r.OkOrCode(j, p, "check", u.check, AppUpdateErrorCode::NoError, ParseAppUpdateErrorCode,
                      "\"ErrorApiNotAvailable\"") &&
           r.OkOrCode(j, p, "start", u.start, AppUpdateErrorCode::NoError, ParseAppUpdateErrorCode,
                      "\"ErrorUserCanceled\"") &&
           r.OkOrCode(j, p, "complete", u.complete, AppUpdateErrorCode::NoError, ParseAppUpdateErrorCode,
                      "\"ErrorInstallNotAllowed\"") &&
           r.Int(j, p, "stalenessDays", u.stalenessDays, 0, 100000) &&
           r.Int(j, p, "priority", u.priority, 0, 5) && r.Delay(j, p, "checkDelay", u.checkDelay) &&
           r.Number(j, p, "downloadSeconds", u.downloadSeconds, 0.0, 1e6);
}

bool ReadNotifications(Reader& r, const J& j, Scenario::Notifications& n) {
    const std::string p = "notifications";
    if (!r.Object(j, p, {"permission", "permissionDelay"})) return false;
    // Goes through a position in the name list, as for the device platform, so a missing key keeps
    // the default permission.
    int permission = n.permission == PermissionStatus::Granted ? 0 : 1;
    if (!r.Choice(j, p, "permission", {"granted", "denied"}, permission)) return false;
    n.permission = permission == 0 ? PermissionStatus::Granted : PermissionStatus::Denied;
    return r.Delay(j, p, "permissionDelay", n.permissionDelay);
}

// The preference type follows from how the value is written: 5 becomes an Int, 5.0 a Float and "5"
// a String. Booleans, null, arrays and objects are refused.
bool ReadPrefs(Reader& r, const J& j, std::vector<Scenario::Pref>& prefs) {
    if (!j.is_object()) return r.Fail("prefs", "expected an object of preference keys");
    std::vector<Scenario::Pref> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const J& v = it.value();
        Scenario::Pref pref;
        pref.key = it.key();
        if (v.is_number_integer()) {
            // Signed and unsigned values are tested apart, since a huge unsigned number read as
            // signed could wrap and seem to fit. The accepted range is -2147483648 to 2147483647.
            bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::uint64_t(kMaxInt)
                                               : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                     v.get<std::int64_t>() <= kMaxInt;
            if (!fits) return r.Fail("prefs." + it.key(), "expected a whole number that fits 32 bits");
            pref.type = Scenario::Pref::Type::Int;
            pref.intValue = static_cast<int>(v.get<std::int64_t>());
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            // Checked before the cast, because converting a double outside the range of float is
            // undefined behaviour.
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
                return r.Fail("prefs." + it.key(), "expected a number that fits a float");
            pref.type = Scenario::Pref::Type::Float;
            pref.floatValue = static_cast<float>(d);
        } else if (v.is_string()) {
            pref.type = Scenario::Pref::Type::String;
            pref.stringValue = v.get<std::string>();
        } else {
            return r.Fail("prefs." + it.key(), "expected a whole number, a number or a string");
        }
        out.push_back(std::move(pref));
    }
    prefs = std::move(out);
    return true;
}

bool ReadScenario(Reader& r, const J& root, Scenario& s) {
    if (!r.Object(root, "",
                  {"version", "description", "clock", "device", "network", "app", "ageSignals", "consent",
                   "firebase", "byteBrew", "solarEngine", "admob", "max", "review", "update", "notifications",
                   "prefs"}))
        return false;
    if (const J* v = Reader::Find(root, "version")) {
        // The version may be left out, but if present it must be the integer 1; 1.0 is stored as a
        // floating-point number and is refused.
        if (!v->is_number_integer() || v->get<std::int64_t>() != 1)
            return r.Fail("version", "unsupported schema version (this program reads version 1)");
    }
    // Checked for its type and then dropped: the description is a note for people, and Scenario
    // has no field for it.
    if (const J* v = Reader::Find(root, "description"); v && !v->is_string())
        return r.Fail("description", "expected a string");
    // Pairs a section's key with its reader. The lambdas hold references to `r` and `s`, so the
    // table must not outlive this call.
    struct Section {
        const char* key;
        std::function<bool(const J&)> read;
    };
    // A new section needs an entry here and its key in the list of allowed keys above. With the
    // table entry alone the file is rejected; with the key alone the section is accepted and
    // ignored.
    const Section sections[] = {
        {"clock", [&](const J& j) { return ReadClock(r, j, s.clock); }},
        {"device", [&](const J& j) { return ReadDevice(r, j, s.device); }},
        {"network", [&](const J& j) { return ReadNetwork(r, j, s.network); }},
        {"app", [&](const J& j) { return ReadApp(r, j, s.app); }},
        {"ageSignals", [&](const J& j) { return ReadAgeSignals(r, j, s.ageSignals); }},
        {"consent", [&](const J& j) { return ReadConsent(r, j, s.consent); }},
        {"firebase", [&](const J& j) { return ReadFirebase(r, j, s.firebase); }},
        {"byteBrew", [&](const J& j) { return ReadByteBrew(r, j, s.byteBrew); }},
        {"solarEngine", [&](const J& j) { return ReadSolarEngine(r, j, s.solarEngine); }},
        {"admob", [&](const J& j) { return ReadAdmob(r, j, s.admob); }},
        {"max", [&](const J& j) { return ReadMax(r, j, s.max); }},
        {"review", [&](const J& j) { return ReadReview(r, j, s.review); }},
        {"update", [&](const J& j) { return ReadUpdate(r, j, s.update); }},
        {"notifications", [&](const J& j) { return ReadNotifications(r, j, s.notifications); }},
        {"prefs", [&](const J& j) { return ReadPrefs(r, j, s.prefs); }},
    };
    // Sections are read in table order and not in file order, so with mistakes in two sections the
    // one listed first in the table is reported.
    for (const auto& section : sections) {
        if (const J* v = Reader::Find(root, section.key)) {
            if (!section.read(*v)) return false;
        }
    }
    return true;
}

// Days from 1970-01-01 to a Gregorian date, negative for earlier dates. For 2026-12-25 the era is
// 5, the year of the era 26, the day of the year 299 and the day of the era 9795, so the result is
// 5 * 146097 + 9795 - 719468 = 20812.
int DaysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before. The leap
    // day then comes last and does not shift the other months.
    y -= m <= 2;
    // Rounds down for negative years too: January of year 0 counts as year -1 and falls in era -1,
    // where plain division would give 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March becomes month 0 and February month 11. The formula gives the days before the month,
    // for example (153 * 1 + 2) / 5 = 31 for April. Adding -3 to an unsigned month wraps around to
    // the right value because m is at least 3 in that case.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    return era * 146097 + static_cast<int>(doe) - 719468;
}

// Reads exactly `count` decimal digits; a sign, a space or the end of the text makes it fail.
// `out` is written on success alone.
bool Digits(std::string_view s, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

}  // namespace

// Accepts a date, a time with seconds and a mandatory zone, and writes `unixSeconds` just on
// success. "2026-12-25T10:00:00Z" gives 20812 * 86400 + 36000 = 1798192800.
bool ParseIsoInstant(std::string_view s, std::int64_t& unixSeconds) {
    int year, month, day, hour, minute, second;
    // The order matters: the length test comes before the first direct index, so a short text
    // fails without being read past its end.
    if (!Digits(s, 0, 4, year) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, month) || s[7] != '-' ||
        !Digits(s, 8, 2, day) || (s[10] != 'T' && s[10] != 't' && s[10] != ' ') || !Digits(s, 11, 2, hour) ||
        s[13] != ':' || !Digits(s, 14, 2, minute) || s[16] != ':' || !Digits(s, 17, 2, second))
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap years only when divisible by 400: 2000 is one, 2100 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month < 1 || month > 12) return false;
    int maxDay = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    // Second 60 is let through for leap seconds and counted as 59 in the sum below.
    if (day < 1 || day > maxDay || hour > 23 || minute > 59 || second > 60) return false;
    std::size_t pos = 19;
    // A fraction needs at least one digit and is then dropped, so 10:00:00.9 counts as 10:00:00.
    if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
        ++pos;
        std::size_t start = pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
        if (pos == start) return false;
    }
    int offsetMinutes = 0;
    if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        int sign = s[pos] == '-' ? -1 : 1;
        int oh = 0, om = 0;
        if (!Digits(s, pos + 1, 2, oh)) return false;
        pos += 3;
        // The colon is optional, so +05:30 and +0530 mean the same.
        if (pos < s.size() && s[pos] == ':') ++pos;
        if (!Digits(s, pos, 2, om)) return false;
        pos += 2;
        if (oh > 14 || om > 59) return false;
        // The sign covers hours and minutes together: -03:30 gives -210.
        offsetMinutes = sign * (oh * 60 + om);
    } else {
        // A time without a zone does not name one instant, so it is refused rather than taken as
        // UTC.
        return false;
    }
    // Rejects anything left over after the zone.
    if (pos != s.size()) return false;
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The offset is subtracted because local time runs ahead of UTC in zones with a plus sign:
    // 15:30:00+05:30 is 10:00:00 UTC. `days` is 64 bits wide, which keeps the multiplication from
    // overflowing.
    unixSeconds = days * 86400 + hour * 3600 + minute * 60 + std::min(second, 59) - offsetMinutes * 60;
    return true;
}

bool ParseScenario(std::string_view text, Scenario& out, std::string& error) {
    // Bounded depth, linear time, and a key given twice is an error naming it (which one was meant?).
    J root;
    if (!engine::JsonText::Parse(text, root, error, engine::JsonText::Duplicates::Refuse)) return false;
    Reader reader;
    // Starts from the built-in defaults and not from what `out` holds, so nothing from an earlier
    // scenario carries over.
    Scenario s;
    if (!ReadScenario(reader, root, s)) {
        error = reader.error;
        return false;
    }
    out = std::move(s);
    return true;
}

bool LoadScenario(const std::string& path, Scenario& out, std::string& error) {
    std::string text;
    // A failed read returns the message set by the file reader as it is; the prefix below is added
    // to parse errors.
    if (!engine::TextFile::Read(path, "the scenario file", text, error, kMaxScenarioBytes)) return false;
    if (!ParseScenario(text, out, error)) {
        // Puts the file in front of the key's path, giving for example "scenario a.json:
        // device.charging: expected true or false".
        error = "scenario " + path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace platform
