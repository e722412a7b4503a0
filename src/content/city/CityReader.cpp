/*
 * Reads typed values out of parsed JSON and checks their kind and range before handing them over.
 * The readers look a key up through Find, report trouble through Fail with a path such as
 * `roads[2].width`, and write to `out` only once the value has passed. An absent optional value
 * therefore leaves the caller's default in place, except that Object and Array set their pointer
 * to null. Only the first error is kept, while warnings pile up and stop nothing.
 */
#include "content/city/CityReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {

namespace {

// In metres, the 100 km that the messages of Vec3 and XZ speak of. Floats of this size still
// resolve about 8 mm.
constexpr float kMaxCoordinate = 1e5f;

std::string Range(double min, double max) {
    auto text = [](double v) {
        std::string s = std::to_string(v);
        // std::to_string writes six decimals, so 0.5 comes as "0.500000" and is trimmed to "0.5".
        // Zeros are cut only when there is a point, or 100 could shrink to 1.
        if (s.find('.') != std::string::npos) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            // A whole number has its point left over at this stage: "120." becomes "120".
            if (!s.empty() && s.back() == '.') s.pop_back();
        }
        return s;
    };
    return "expected a number from " + text(min) + " to " + text(max);
}

}  // namespace

// Always returns false, so a reader can report and leave in one statement. Later errors are
// dropped, since they often follow from the first.
bool CityReader::Fail(const std::string& path, const std::string& message) {
    if (error_.empty()) error_ = file_ + ": " + (path.empty() ? std::string() : path + ": ") + message;
    return false;
}

void CityReader::Warn(const std::string& path, const std::string& message) {
    warnings_.push_back(file_ + ": " + (path.empty() ? std::string() : path + ": ") + message);
}

std::string CityReader::Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// Label for a list entry in messages, such as `roads[2] "main"`. The id is added only if it is a
// text, as this runs on entries not yet checked, and is shortened so that it cannot flood the
// message.
std::string CityReader::Item(const std::string& list, std::size_t i, const J& item) {
    std::string out = list + "[" + std::to_string(i) + "]";
    if (item.is_object()) {
        auto it = item.find("id");
        if (it != item.end() && it->is_string()) {
            std::string id = it->get<std::string>();
            if (id.size() > 60) id = id.substr(0, 60) + "...";
            out += " \"" + id + "\"";
        }
    }
    return out;
}

bool CityReader::Top(const J& root, int version) {
    if (!root.is_object()) return Fail("", "expected an object at the top level");
    auto it = root.find("schemaVersion");
    if (it == root.end())
        return Fail("schemaVersion", "missing (this build reads version " + std::to_string(version) + ")");
    // Stricter than Int: a version written as 3.0 is refused. The type test comes first so that
    // get is only called on an integer.
    if (!it->is_number_integer() || it->get<std::int64_t>() != version)
        return Fail("schemaVersion",
                    "expected " + std::to_string(version) + ", the version this build reads");
    return true;
}

// Unknown keys only warn, so a misspelt optional key is noticed without stopping the load. A value
// that is no object is passed over here, because Find reports it.
void CityReader::Keys(const J& o, const std::string& path, std::initializer_list<const char*> known) {
    if (!o.is_object()) return;
    for (auto it = o.begin(); it != o.end(); ++it) {
        const bool found =
            std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
        if (!found) Warn(Join(path, it.key()), "unknown key, ignored");
    }
}

// A JSON null counts as absent. A null result can mean an absent optional key or a failure, which
// is why callers then answer with ok(). The pointer leads into `o` and lasts only as long as that
// value does.
const CityReader::J* CityReader::Find(const J& o, const char* key, const std::string& path, bool required) {
    if (!o.is_object()) {
        Fail(path, "expected an object");
        return nullptr;
    }
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) {
        if (required) Fail(Join(path, key), "missing");
        return nullptr;
    }
    return &*it;
}

bool CityReader::Object(const J& o, const std::string& path, const char* key, const J*& out, bool required) {
    // Cleared first, so the caller never keeps a pointer from an earlier read.
    out = nullptr;
    const J* v = Find(o, key, path, required);
    if (!v) return ok();
    if (!v->is_object()) return Fail(Join(path, key), "expected an object");
    out = v;
    return true;
}

bool CityReader::Array(const J& o, const std::string& path, const char* key, const J*& out, bool required) {
    out = nullptr;
    const J* v = Find(o, key, path, required);
    if (!v) return ok();
    if (!v->is_array()) return Fail(Join(path, key), "expected a list");
    out = v;
    return true;
}

bool CityReader::String(const J& o, const std::string& path, const char* key, std::string& out,
                        bool required) {
    const J* v = Find(o, key, path, required);
    if (!v) return ok();
    if (!v->is_string()) return Fail(Join(path, key), "expected a text");
    out = v->get<std::string>();
    return true;
}

// The limit of 64 counts bytes, so accented letters use up more than one.
bool CityReader::Id(const J& o, const std::string& path, std::string& out) {
    if (!String(o, path, "id", out, true)) return false;
    if (out.empty() || out.size() > 64)
        return Fail(Join(path, "id"), "expected a name of 1 to 64 characters");
    // The cast matters where char is signed: bytes of non-ASCII letters would be negative and be
    // refused as control characters.
    for (char c : out)
        if (c == '/' || static_cast<unsigned char>(c) < 32)
            return Fail(Join(path, "id"), "a name may not hold '/' or control characters");
    return true;
}

bool CityReader::Bool(const J& o, const std::string& path, const char* key, bool& out, bool required) {
    const J* v = Find(o, key, path, required);
    if (!v) return ok();
    if (!v->is_boolean()) return Fail(Join(path, key), "expected true or false");
    out = v->get<bool>();
    return true;
}

bool CityReader::Number(const J& o, const std::string& path, const char* key, float& out, bool required,
                        float min, float max) {
    const J* v = Find(o, key, path, required);
    if (!v) return ok();
    if (!v->is_number()) return Fail(Join(path, key), "expected a number");
    const double d = v->get<double>();
    // Both ends of the range are allowed. The test for finite values is needed as NaN would slip
    // through the two comparisons, and the check is done in double before the value narrows to
    // float.
    if (!std::isfinite(d) || d < min || d > max) return Fail(Join(path, key), Range(min, max));
    out = static_cast<float>(d);
    return true;
}

bool CityReader::Int(const J& o, const std::string& path, const char* key, int& out, bool required, int min,
                     int max) {
    const J* v = Find(o, key, path, required);
    if (!v) return ok();
    std::int64_t i = 0;
    // Whole numbers written with a point are accepted: 4.0 reads as 4, while 4.5 is refused. The
    // bound of 1e15 keeps the cast to 64 bits defined.
    if (v->is_number_integer()) {
        i = v->get<std::int64_t>();
    } else if (v->is_number_float() && std::floor(v->get<double>()) == v->get<double>() &&
               std::fabs(v->get<double>()) < 1e15) {
        i = static_cast<std::int64_t>(v->get<double>());
    } else {
        return Fail(Join(path, key), "expected a whole number");
    }
    // Compared in 64 bits, before the cast to int could change the value.
    if (i < min || i > max) return Fail(Join(path, key), Range(min, max));
    out = static_cast<int>(i);
    return true;
}

bool CityReader::Vec3(const J& o, const std::string& path, const char* key, engine::Vector3& out,
                      bool required) {
    const J* v = Find(o, key, path, required);
    if (!v) return ok();
    if (!v->is_array() || v->size() != 3) return Fail(Join(path, key), "expected [x, y, z]");
    // Parts are gathered here first, so a bad third number does not leave `out` half written.
    float c[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const J& e = (*v)[i];
        if (!e.is_number() || !std::isfinite(e.get<double>()) || std::fabs(e.get<double>()) > kMaxCoordinate)
            return Fail(Join(path, key), "expected [x, y, z] of numbers within 100 km");
        c[i] = static_cast<float>(e.get<double>());
    }
    out = engine::Vector3(c[0], c[1], c[2]);
    return true;
}

bool CityReader::XZ(const J& o, const std::string& path, const char* key, float& x, float& z, bool required) {
    const J* v = Find(o, key, path, required);
    if (!v) return ok();
    if (!v->is_array() || v->size() != 2) return Fail(Join(path, key), "expected [x, z]");
    float c[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const J& e = (*v)[i];
        if (!e.is_number() || !std::isfinite(e.get<double>()) || std::fabs(e.get<double>()) > kMaxCoordinate)
            return Fail(Join(path, key), "expected [x, z] of numbers within 100 km");
        c[i] = static_cast<float>(e.get<double>());
    }
    // Assigned together after both parts have passed, as x and z are separate variables of the
    // caller.
    x = c[0];
    z = c[1];
    return true;
}

bool CityReader::Rect(const J& o, const std::string& path, CityRect& out) {
    CityRect r;
    if (!XZ(o, path, "min", r.minX, r.minZ, true) || !XZ(o, path, "max", r.maxX, r.maxZ, true)) return false;
    // Equal edges are refused too, so an accepted rectangle has a size above zero on both axes.
    if (!(r.minX < r.maxX) || !(r.minZ < r.maxZ))
        return Fail(path, "\"min\" must lie below \"max\" on x and z");
    out = r;
    return true;
}

bool CityReader::Rect(const J& o, const std::string& path, const char* key, CityRect& out, bool required) {
    const J* v = nullptr;
    if (!Object(o, path, key, v, required)) return false;
    // An absent optional rectangle is a success that leaves `out` alone.
    if (!v) return true;
    return Rect(*v, Join(path, key), out);
}

bool CityReader::Colour(const J& o, const std::string& path, const char* key, engine::Color& out,
                        bool required) {
    const J* v = Find(o, key, path, required);
    if (!v) return ok();
    if (!v->is_array() || (v->size() != 3 && v->size() != 4))
        return Fail(Join(path, key), "expected [r, g, b] or [r, g, b, a]");
    // Alpha starts at 1, so [r, g, b] gives an opaque colour and not the alpha 0 that CitySolid
    // takes as "usual colour".
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v->size(); ++i) {
        const J& e = (*v)[i];
        // Written as negated comparisons so that NaN, for which both are false, is refused.
        if (!e.is_number() || !(e.get<double>() >= 0.0) || !(e.get<double>() <= 1.0))
            return Fail(Join(path, key), "expected colour parts from 0 to 1");
        c[i] = static_cast<float>(e.get<double>());
    }
    out = engine::Color(c[0], c[1], c[2], c[3]);
    return true;
}

bool CityReader::Strings(const J& o, const std::string& path, const char* key, std::vector<std::string>& out,
                         bool required) {
    const J* v = Find(o, key, path, required);
    if (!v) return ok();
    if (!v->is_array()) return Fail(Join(path, key), "expected a list of texts");
    // Filled on the side and moved over at the end: one bad entry leaves `out` as it was, and a
    // good list replaces its contents instead of adding to them.
    std::vector<std::string> list;
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string())
            return Fail(Join(path, key) + "[" + std::to_string(i) + "]", "expected a text");
        list.push_back((*v)[i].get<std::string>());
    }
    out = std::move(list);
    return true;
}

}  // namespace content
