// A PDF transformation matrix [a b c d e f], applied to row vectors: (x y 1) × M.
#pragma once

namespace kavlo::pdf {

struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // This matrix followed by `then`: the PDF product this × then.
    Matrix times(const Matrix& then) const {
        return {a * then.a + b * then.c,         a * then.b + b * then.d,
                c * then.a + d * then.c,         c * then.b + d * then.d,
                e * then.a + f * then.c + then.e, e * then.b + f * then.d + then.f};
    }

    // translate(tx, ty) × this, the move of a text matrix along its own axes.
    void pre_translate(double tx, double ty) {
        e += tx * a + ty * c;
        f += tx * b + ty * d;
    }
};

}  // namespace kavlo::pdf
