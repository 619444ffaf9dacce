// The large heart, drawn pixel by pixel from (X² + Y² − 1)³ − X²Y³ ≤ 0.
#include "heart_art.h"

#include <cmath>
#include <vector>

namespace {

struct Shape {
    int w, h;
    std::vector<uint8_t> inside;
    std::vector<int> split;  // per row: the first column of the right half

    bool in(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && inside[y * w + x]; }
};

Shape shape_of(int width)
{
    Shape s{width, heart_height(width), {}, {}};
    s.inside.assign((size_t)s.w * s.h, 0);
    for (int y = 0; y < s.h; y++)
        for (int x = 0; x < s.w; x++) {
            double X = ((x + 0.5) / s.w) * 2.30 - 1.15;
            double Y = 1.22 - ((y + 0.5) / s.h) * 2.24;
            double a = X * X + Y * Y - 1.0;
            s.inside[y * s.w + x] = a * a * a - X * X * Y * Y * Y <= 0.0;
        }
    // The crack zigzags about the middle, a step every few rows: a fixed
    // pattern, so every picture of the heart breaks along the same line.
    static const int ZIG[] = {0, -1, -2, -1, 0, 1, 2, 1, 0, 1, -1, -2, 0, 2, 1, 0};
    int amplitude = std::max(1, width / 24);
    int step = std::max(2, s.h / 12);
    for (int y = 0; y < s.h; y++) s.split.push_back(s.w / 2 + ZIG[(y / step) % 16] * amplitude / 2);
    return s;
}

}  // namespace

int heart_height(int width) { return (width * 9 + 5) / 10; }

void heart_paint(Canvas* dst, const Palette& palette, int ox, int oy, int width, const HeartPose& pose)
{
    Shape s = shape_of(width);
    const uint32_t rim = palette_colour(palette, 'o');
    const uint32_t shade = palette_colour(palette, pose.flash ? 'R' : 'r');
    const uint32_t fill = palette_colour(palette, pose.flash ? 'P' : 'R');
    const uint32_t light = palette_colour(palette, pose.flash ? 'w' : 'P');
    const uint32_t glint = palette_colour(palette, 'w');
    const uint32_t gold = palette_colour(palette, 'g');
    const uint32_t bronze = palette_colour(palette, 'G');
    // The shine: a short arc inside the upper left of the left lobe.
    const float glint_x = s.w * 0.31f, glint_y = s.h * 0.33f, glint_r = std::max(2.0f, s.w / 7.0f);

    for (int y = 0; y < s.h; y++) {
        float row_share = (y + 0.5f) / s.h;
        for (int x = 0; x < s.w; x++) {
            if (!s.in(x, y)) continue;
            bool left = x < s.split[y];
            bool apart = pose.split > 0 || pose.drop_left != pose.drop_right;
            // Each half keeps its own rim where it was cut.
            auto same_half = [&](int nx, int ny) {
                if (!s.in(nx, ny)) return false;
                return !apart || (nx < s.split[ny]) == left;
            };
            bool edge = !same_half(x - 1, y) || !same_half(x + 1, y) || !same_half(x, y - 1) || !same_half(x, y + 1);
            bool on_crack = pose.crack > 0 && (x == s.split[y] - 1 || x == s.split[y]);

            uint32_t colour = fill;
            if (edge) colour = rim;
            else if (!s.in(x - 2, y - 2) || !s.in(x - 1, y - 2)) colour = light;
            else if (!s.in(x + 2, y + 2) || !s.in(x + 2, y + 1)) colour = shade;
            float gx = x + 0.5f - glint_x, gy = y + 0.5f - glint_y;
            float from_arc = std::sqrt(gx * gx + gy * gy) - glint_r;
            if (!edge && s.w >= 24 && std::fabs(from_arc) < 0.7f && gx < 0 && gy < gx * 0.3f) colour = glint;

            if (on_crack && !apart) {
                if (row_share <= pose.sealed) {
                    // Gold on one side of the line only: a seam one pixel wide.
                    if (x == s.split[y] - 1) colour = edge ? bronze : gold;
                } else if (row_share <= pose.crack) {
                    colour = rim;
                }
            }
            int dx = left ? ox + x - pose.split : ox + x + pose.split;
            int dy = oy + y + (left ? pose.drop_left : pose.drop_right);
            if (dx >= 0 && dy >= 0) canvas_set(dst, (uint16_t)dx, (uint16_t)dy, colour);
        }
    }
}
