/*
 * Small value types with inline arithmetic and no shared state. A Transform carries points from
 * one coordinate space to another; transforms chain with operator*, turn round with inverted(),
 * and take a Rect along through mapRect. A Rect stores a corner and a size, so its right and
 * bottom edges are derived, and a width or height of zero or less makes it empty.
 */
#pragma once
// Plain geometry for the display tree: points, rectangles, colours and 2D affine transforms.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tv {

struct Point {
    double x = 0, y = 0;
};

struct Size {
    double w = 0, h = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    // Half-open: the left and top edges are inside, the right and bottom ones are not, so boxes
    // side by side never both claim a point.
    bool contains(Point p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    // Strict overlap: boxes that only touch along an edge do not overlap.
    bool intersects(const Rect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    Rect united(const Rect& o) const {
        // An empty box is neutral, so a union can start from Rect{} without pulling in the origin:
        // {} with {5, 5, 10, 10} stays {5, 5, 10, 10}, not {0, 0, 15, 15}.
        if (empty()) return o;
        if (o.empty()) return *this;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    Rect intersected(const Rect& o) const {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Boxes that are apart or only touch give a zero size, never a negative one: spans 0..10
        // and 20..30 would otherwise yield a width of -10.
        if (r <= l || b <= t) return {l, t, 0, 0};
        return {l, t, r - l, b - t};
    }
};

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    static constexpr Color rgb(std::uint32_t hex) {
        // Each conversion keeps the low 8 bits: 0xFF8000 gives r 255, g 128, b 0.
        return {std::uint8_t(hex >> 16), std::uint8_t(hex >> 8), std::uint8_t(hex), 255};
    }
    bool operator==(const Color&) const = default;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Transform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Positive angles turn the x axis towards the y axis: rotate(90) takes (1, 0) to (0, 1), up to
    // rounding.
    static Transform rotate(double degrees) {
        double r = degrees * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // this applied after `inner`: (this * inner)(p) = this(inner(p))
    Transform operator*(const Transform& m) const {
        // The order matters: translate(10, 0) * scale(2, 2) takes (1, 0) to (12, 0), the reverse
        // product takes it to (22, 0).
        return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Transform inverted() const {
        double det = a * d - b * c;
        // A scale of 0 cannot be undone; instead of dividing by zero, the result sends every point
        // to (0, 0).
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Axis-aligned box around a transformed rectangle.
    Rect mapRect(const Rect& r) const {
        // All four corners are needed, since after a rotation any of them can be the outermost: a
        // 10 by 10 square turned by 45 degrees needs a box about 14.1 wide.
        Point p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                      apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x), t = std::min(t, q.y), rr = std::max(rr, q.x),
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
};

}  // namespace tv
