#pragma once

#include <cmath>

#include "platform/scene/Math.h"

namespace platform {

// A 2D affine map (rotation, scale and translation in the plane) plus an independent z,
// which is all the scene needs to turn local coordinates into world ones.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d)
    float tx = 0, ty = 0;
    float sz = 1, tz = 0;

    static Affine2D Local(Vec3 position, float rotationDegrees, Vec3 scale) {
        const float radians = rotationDegrees * 0.017453292519943295f;
        // Most objects are not turned; cos and sin of ±0 are exactly 1 and ±0.
        const float cs = radians == 0.0f ? 1.0f : std::cos(radians);
        const float sn = radians == 0.0f ? radians : std::sin(radians);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y,
                position.x,   position.y,   scale.z,       position.z};
    }

    // This map applied after `local`.
    Affine2D operator*(const Affine2D& l) const {
        return {a * l.a + c * l.b,
                b * l.a + d * l.b,
                a * l.c + c * l.d,
                b * l.c + d * l.d,
                a * l.tx + c * l.ty + tx,
                b * l.tx + d * l.ty + ty,
                sz * l.sz,
                sz * l.tz + tz};
    }

    Vec3 Apply(Vec3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz};
    }

    // False when the map squashes the plane (a zero scale): there is no way back.
    bool ApplyInverse(Vec3 p, Vec3& out) const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return false;
        const float x = p.x - tx;
        const float y = p.y - ty;
        out.x = (d * x - c * y) / det;
        out.y = (-b * x + a * y) / det;
        out.z = sz != 0 ? (p.z - tz) / sz : 0.0f;
        return true;
    }
};

}  // namespace platform
