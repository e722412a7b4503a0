#pragma once
// An RGBA colour of bytes (0..255 per channel): textures, vertex colours, packed storage.
// Converts to and from Color: bytes map to /255; floats are clamped to [0, 1] and rounded to the nearest
// byte.

#include <cstdint>
#include <iosfwd>

#include "engine/math/Color.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t rIn, std::uint8_t gIn, std::uint8_t bIn, std::uint8_t aIn = 255)
        : r(rIn), g(gIn), b(bIn), a(aIn) {}
    explicit Color32(const Color& c);

    static Color32 FromColor(const Color& c) { return Color32(c); }
    Color ToColor() const;
    explicit operator Color() const { return ToColor(); }

    // Packed as 0xRRGGBBAA.
    constexpr std::uint32_t ToRGBA() const {
        return (std::uint32_t(r) << 24) | (std::uint32_t(g) << 16) | (std::uint32_t(b) << 8) |
               std::uint32_t(a);
    }
    static constexpr Color32 FromRGBA(std::uint32_t rgba) {
        return {std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16), std::uint8_t(rgba >> 8),
                std::uint8_t(rgba)};
    }

    // Index 0..3 is r, g, b, a; any other index is a programming error (asserts; r in release builds).
    std::uint8_t& operator[](int i);
    std::uint8_t operator[](int i) const;

    constexpr bool operator==(const Color32& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color32& o) const { return !(*this == o); }

    // t clamped to [0, 1]; each channel rounded to the nearest byte.
    static Color32 Lerp(const Color32& from, const Color32& to, float t);
    static Color32 LerpUnclamped(const Color32& from, const Color32& to, float t);
};

std::ostream& operator<<(std::ostream& os, const Color32& c);

}  // namespace engine
