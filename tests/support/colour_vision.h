// Colour as people see it, for tests that measure what the game draws: sRGB
// to CIELAB (D65), the CIEDE2000 difference, and the simulation of the three
// dichromacies by the matrices of Machado, Oliveira and Fernandes (2009) at
// full severity, applied in linear RGB.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace colour_vision {

// L runs from 0 for black to 100 for white. For linear white the rows of lab_of_linear sum to the
// white point itself, so a and b come out at zero, as they do for every grey.
struct Lab {
    double L, a, b;
};

// The order is part of the code: simulate() takes the value minus one as the index of its matrix.
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };

inline const char* vision_name(Vision v)
{
    switch (v) {
    case Vision::Normal: return "normal";
    case Vision::Protanopia: return "protanopia";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Tritanopia: return "tritanopia";
    }
    return "";
}

// Takes a channel scaled to 0..1. The straight piece near black avoids the steep start of a pure
// power curve.
inline double to_linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// A canvas colour (bytes R, G, B, A) as linear RGB, as the vision sees it.
inline void simulate(uint32_t colour, Vision vision, double out[3])
{
    // Red is the lowest byte, so 0x000000FF is pure red. The alpha byte is not read.
    double rgb[3] = {to_linear((colour & 0xFF) / 255.0), to_linear(((colour >> 8) & 0xFF) / 255.0),
                     to_linear(((colour >> 16) & 0xFF) / 255.0)};
    static const double M[3][3][3] = {
        {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
        {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
        {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}},
    };
    if (vision == Vision::Normal) {
        for (int i = 0; i < 3; i++) out[i] = rgb[i];
        return;
    }
    // Protanopia is 1 and takes matrix 0. Normal has to return before this line, or the index
    // would be -1.
    const double(*m)[3] = M[(int)vision - 1];
    // The matrices can leave the gamut: pure green under protanopia gives a red of 1.052583,
    // clamped to 1, and pure blue gives -0.204868, clamped to 0.
    for (int i = 0; i < 3; i++)
        out[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
}

inline Lab lab_of_linear(const double rgb[3])
{
    double X = 0.4124564 * rgb[0] + 0.3575761 * rgb[1] + 0.1804375 * rgb[2];
    double Y = 0.2126729 * rgb[0] + 0.7151522 * rgb[1] + 0.0721750 * rgb[2];
    double Z = 0.0193339 * rgb[0] + 0.1191920 * rgb[1] + 0.9503041 * rgb[2];
    // The two pieces meet at t = 216/24389, where both give 24/116. Zero gives 16/116, which makes
    // L exactly 0 for black.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    double fx = f(X / 0.95047), fy = f(Y / 1.0), fz = f(Z / 1.08883);
    return Lab{116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

inline Lab lab_seen(uint32_t colour, Vision vision)
{
    double rgb[3];
    simulate(colour, vision, rgb);
    return lab_of_linear(rgb);
}

// CIEDE2000 (Sharma, Wu and Dalal 2005), with kL = kC = kH = 1.
inline double ciede2000(const Lab& p, const Lab& q)
{
    const double PI = 3.14159265358979323846;
    auto deg = [&](double r) { return r * 180.0 / PI; };
    auto rad = [&](double d) { return d * PI / 180.0; };
    double C1 = std::hypot(p.a, p.b), C2 = std::hypot(q.a, q.b), Cm = (C1 + C2) / 2.0;
    // G is 0.5 for greys and falls towards 0 for vivid colours, so only weak colours have their a
    // axis stretched.
    double G = 0.5 * (1.0 - std::sqrt(std::pow(Cm, 7) / (std::pow(Cm, 7) + std::pow(25.0, 7))));
    double a1 = (1.0 + G) * p.a, a2 = (1.0 + G) * q.a;
    double c1 = std::hypot(a1, p.b), c2 = std::hypot(a2, q.b);
    auto hue = [&](double b, double a) {
        // A grey has no hue; zero stands in, so that adding the two hues below leaves the other
        // colour's hue.
        if (a == 0 && b == 0) return 0.0;
        double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360.0 : h;
    };
    double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    double dL = q.L - p.L, dC = c2 - c1, dh = 0;
    // The difference goes the short way round the circle: from 350 to 10 degrees it is -340, then
    // 20. With a grey on either side it stays 0.
    if (c1 * c2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        else if (dh < -180) dh += 360;
    }
    double dH = 2.0 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2.0));
    double Lm = (p.L + q.L) / 2.0, cm = (c1 + c2) / 2.0, hm = h1 + h2;
    if (c1 * c2 != 0) {
        // The mean hue also takes the short way: 350 and 10 sum to 360, so the mean is 0 and not
        // 180.
        if (std::fabs(h1 - h2) <= 180) hm = (h1 + h2) / 2.0;
        else hm = h1 + h2 < 360 ? (h1 + h2 + 360) / 2.0 : (h1 + h2 - 360) / 2.0;
    }
    double T = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) + 0.32 * std::cos(rad(3 * hm + 6)) -
               0.20 * std::cos(rad(4 * hm - 63));
    double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    double Rc = 2 * std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7)));
    double Sl = 1 + 0.015 * std::pow(Lm - 50, 2) / std::sqrt(20 + std::pow(Lm - 50, 2));
    double Sc = 1 + 0.045 * cm, Sh = 1 + 0.015 * cm * T;
    // The rotation term counts mainly for strong colours with a mean hue near 275 degrees, the
    // blues.
    double Rt = -std::sin(rad(2 * dTheta)) * Rc;
    return std::sqrt(std::pow(dL / Sl, 2) + std::pow(dC / Sc, 2) + std::pow(dH / Sh, 2) + Rt * (dC / Sc) * (dH / Sh));
}

}  // namespace colour_vision
