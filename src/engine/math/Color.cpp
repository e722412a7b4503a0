/*
 * Implements channel indexing, tolerant comparison, transfer between sRGB and linear, and
 * conversion to and from hue, saturation and value. The HSV pair splits the hue circle into six
 * sectors and uses Mathf::Repeat to wrap hue, so each direction undoes the other for ordinary
 * colours.
 */
#include "engine/math/Color.h"

#include <cassert>
#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

float& Color::operator[](int i) {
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

// Reuses the switch of the non-const overload; the channel is returned by value, so nothing is
// written through the cast.
float Color::operator[](int i) const {
    return const_cast<Color&>(*this)[i];
}

Color Color::linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

// The tolerance makes equality non-transitive: a can equal b and b equal c while a differs from c.
// A colour holding NaN is unequal even to itself.
bool Color::operator==(const Color& o) const {
    const float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color out(v, v, v, 1.0f);
    if (s > 0.0f) {
        // The whole part of h6 picks the sector and f is the position within it. Hue 0.25 with s =
        // v = 1 gives h6 = 1.5, sector 1, f = 0.5, p = 0 and q = 0.5, hence (0.5, 1, 0). Without
        // saturation this is skipped and out stays grey.
        const float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
        const int sector = Mathf::Clamp(static_cast<int>(std::floor(h6)), 0, 5);
        const float f = h6 - static_cast<float>(sector);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
            case 0:
                out = {v, t, p, 1.0f};
                break;
            case 1:
                out = {q, v, p, 1.0f};
                break;
            case 2:
                out = {p, v, t, 1.0f};
                break;
            case 3:
                out = {p, q, v, 1.0f};
                break;
            case 4:
                out = {t, p, v, 1.0f};
                break;
            default:
                out = {v, p, q, 1.0f};
                break;
        }
    }
    if (!hdr) {
        out.r = Mathf::Clamp01(out.r);
        out.g = Mathf::Clamp01(out.g);
        out.b = Mathf::Clamp01(out.b);
    }
    return out;
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float maxC = rgb.maxColorComponent();
    const float minC = Mathf::Min({rgb.r, rgb.g, rgb.b});
    const float delta = maxC - minC;
    v = maxC;
    s = maxC > 0.0f ? delta / maxC : 0.0f;
    // Greys have no hue; returning 0 here also avoids dividing by a zero delta.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    // Exact comparison works because maxC is a copy of one channel. (0.5, 1, 0) gives 2 - 0.5 =
    // 1.5, hue 0.25. Reds leaning to blue come out negative, and Repeat wraps them: (1, 0, 0.5)
    // gives -0.5, hue 11/12.
    if (maxC == rgb.r) {
        sector = (rgb.g - rgb.b) / delta;
    } else if (maxC == rgb.g) {
        sector = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        sector = 4.0f + (rgb.r - rgb.g) / delta;
    }
    h = Mathf::Repeat(sector / 6.0f, 1.0f);
    if (h >= 1.0f) h = 0.0f;
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
