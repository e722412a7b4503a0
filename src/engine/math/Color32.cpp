/*
 * Converts colours between floats and bytes and blends byte colours. Each float that becomes a
 * byte passes through ToByte or LerpByte, which clamp before casting because converting an
 * out-of-range float to an integer type is undefined.
 */
#include "engine/math/Color32.h"

#include <cassert>
#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

std::uint8_t ToByte(float unit) {
    if (!(unit > 0.0f)) return 0;  // also NaN
    if (unit >= 1.0f) return 255;
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 becomes 127.5, then 128.
    return static_cast<std::uint8_t>(unit * 255.0f + 0.5f);
}

// t may lie outside [0, 1] here. From 100 to 200, t = 1.5 gives 250, while t = 2 reaches 300 and
// is held at 255. NaN gives 0.
std::uint8_t LerpByte(std::uint8_t a, std::uint8_t b, float t) {
    const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<std::uint8_t>(v + 0.5f);
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color Color32::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

std::uint8_t& Color32::operator[](int i) {
    assert(i >= 0 && i < 4);
    switch (i) {
        case 1:
            return g;
        case 2:
            return b;
        case 3:
            return a;
        default:
            return r;
    }
}

std::uint8_t Color32::operator[](int i) const {
    return const_cast<Color32&>(*this)[i];
}

Color32 Color32::LerpUnclamped(const Color32& from, const Color32& to, float t) {
    return {LerpByte(from.r, to.r, t), LerpByte(from.g, to.g, t), LerpByte(from.b, to.b, t),
            LerpByte(from.a, to.a, t)};
}

Color32 Color32::Lerp(const Color32& from, const Color32& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

std::ostream& operator<<(std::ostream& os, const Color32& c) {
    // Without the int casts the stream would print the bytes as characters.
    return os << "RGBA(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ')';
}

}  // namespace engine
