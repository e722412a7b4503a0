/*
 * Reads the service settings from JSON by walking the document one object at a time. ReadStrings
 * handles a single object: it copies the string members it is told about and passes nested objects
 * to callbacks, which call it again with a longer path. The first problem stops the whole walk and
 * leaves its message in the shared error string. Values gather in a local ServiceSettings that
 * replaces the caller's only after the last key has been accepted.
 */
#include "platform/ServiceSettings.h"

#include <functional>
#include <initializer_list>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonText.h"
#include "engine/storage/TextFile.h"

namespace platform {
namespace {

using J = nlohmann::json;

// Ties a JSON key to the string that receives its value; the target must stay alive until
// ReadStrings returns.
struct Field {
    const char* key;
    std::string* target;
};

// Loops over the keys found in the JSON rather than over the expected ones. That is how an unknown
// key is noticed, while an expected key that is absent goes unreported and its target keeps its
// old value. Targets filled before an error stay filled, so callers should pass ones they can
// throw away.
bool ReadStrings(
    const J& j, const std::string& path, std::initializer_list<Field> fields,
    std::initializer_list<std::pair<const char*, std::function<bool(const J&, const std::string&)>>> nested,
    std::string& error) {
    if (!j.is_object()) {
        error = path + ": expected an object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The path names the place in error messages, such as "admob.units.banner: expected a
        // string". The root has an empty path, so its keys get no leading dot.
        std::string p = path.empty() ? it.key() : path + "." + it.key();
        bool done = false;
        for (const auto& f : fields) {
            if (it.key() != f.key) continue;
            // The type is checked first because get<std::string>() throws on any other JSON type.
            if (!it->is_string()) {
                error = p + ": expected a string";
                return false;
            }
            *f.target = it->get<std::string>();
            done = true;
        }
        for (const auto& n : nested) {
            if (it.key() != n.first) continue;
            // The nested reader has already written the error with its full path, so it is passed
            // up untouched.
            if (!n.second(*it, p)) return false;
            done = true;
        }
        if (!done) {
            error = p + ": unknown key";
            return false;
        }
    }
    return true;
}

// Serves both "units" and "testUnits" of AdMob, so the two blocks accept the same seven keys.
bool ReadAdmobUnits(const J& j, const std::string& p, AdmobUnitIds& u, std::string& error) {
    return ReadStrings(j, p,
                       {{"openAd", &u.openAd},
                        {"banner", &u.banner},
                        {"doubleBanner", &u.doubleBanner},
                        {"mrec", &u.mrec},
                        {"interstitial", &u.interstitial},
                        {"rewarded", &u.rewarded},
                        {"rewardedInterstitial", &u.rewardedInterstitial}},
                       {}, error);
}

}  // namespace

bool ParseServiceSettings(const std::string& text, ServiceSettings& out, std::string& error) {
    J root;
    if (!engine::JsonText::Parse(text, root, error)) {
        // The parser's own words quote the text around the fault, which may be a key: say no more.
        if (engine::JsonText::IsMalformed(error)) error = "malformed JSON";
        return false;
    }
    // The readers write into this local through references, so a failure halfway through the
    // document cannot leave the caller with a mix of old and new settings.
    ServiceSettings s;
    bool ok = ReadStrings(
        root, "", {},
        {{"admob",
          [&](const J& j, const std::string& p) {
              return ReadStrings(j, p, {{"appId", &s.admobAppId}},
                                 {{"units",
                                   [&](const J& u, const std::string& up) {
                                       return ReadAdmobUnits(u, up, s.admobUnits, error);
                                   }},
                                  {"testUnits",
                                   [&](const J& u, const std::string& up) {
                                       return ReadAdmobUnits(u, up, s.admobTestUnits, error);
                                   }}},
                                 error);
          }},
         {"max",
          [&](const J& j, const std::string& p) {
              return ReadStrings(j, p, {{"sdkKey", &s.maxSdkKey}},
                                 {{"units",
                                   [&](const J& u, const std::string& up) {
                                       auto& m = s.maxUnits;
                                       // This block has its own list because MAX has no
                                       // rewardedInterstitial unit; that key here gives
                                       // "max.units.rewardedInterstitial: unknown key".
                                       return ReadStrings(u, up,
                                                          {{"openAd", &m.openAd},
                                                           {"banner", &m.banner},
                                                           {"doubleBanner", &m.doubleBanner},
                                                           {"mrec", &m.mrec},
                                                           {"interstitial", &m.interstitial},
                                                           {"rewarded", &m.rewarded}},
                                                          {}, error);
                                   }}},
                                 error);
          }},
         {"solarEngine",
          [&](const J& j, const std::string& p) {
              return ReadStrings(j, p, {{"appKey", &s.solarEngineAppKey}}, {}, error);
          }},
         {"byteBrew",
          [&](const J& j, const std::string& p) {
              return ReadStrings(j, p, {{"gameId", &s.byteBrewGameId}, {"secretKey", &s.byteBrewSecretKey}},
                                 {}, error);
          }}},
        error);
    if (!ok) {
        // A root that is not an object is reported with an empty path, as ": expected an object",
        // and becomes "settings: expected an object". The test of the first character leaves
        // messages such as "admob: expected an object" alone.
        if (error.rfind(": expected an object") != std::string::npos && error.front() == ':')
            error = "settings" + error;
        return false;
    }
    out = std::move(s);
    return true;
}

bool LoadServiceSettings(const std::string& path, ServiceSettings& out, std::string& error) {
    std::string text;
    if (!engine::TextFile::Read(path, "the settings file", text, error)) return false;
    if (!ParseServiceSettings(text, out, error)) {
        // Puts the file's path in front, giving for example "settings assets/settings/sdk.json:
        // admob.appId: expected a string".
        error = "settings " + path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace platform
