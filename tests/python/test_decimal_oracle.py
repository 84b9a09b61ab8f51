"""The exact decimal type against Python's exact arithmetic, on random cases from a fixed seed.

The oracle computes each result exactly (fractions), then applies the type's rules: the result
scale is the preferred one (the larger input scale for + and -, their sum for *, the dividend's
less the divisor's for an exact quotient, unlimited otherwise), lowered to 28 and further until
the mantissa, rounded half to even, is below 2**96; nothing when even scale 0 does not fit.
"""
import decimal
import random
import subprocess
from fractions import Fraction

import pytest

LIMIT = 2**96
MAX_SCALE = 28
UNLIMITED = 10**6


def scale_of(text):
    exponent = decimal.Decimal(text).as_tuple().exponent
    return max(-exponent, 0)


def render(mantissa, scale, negative):
    digits = str(mantissa).rjust(scale + 1, "0")
    body = digits[: len(digits) - scale] + ("." + digits[len(digits) - scale :] if scale else "")
    return ("-" if negative and mantissa else "") + body


def fit(value, preferred_scale):
    """The type's rounding of an exact value, as text, or "none"."""
    for scale in range(min(preferred_scale, MAX_SCALE), -1, -1):
        mantissa = round(abs(value) * 10**scale)  # Fraction rounds half to even
        if mantissa < LIMIT:
            return render(mantissa, scale, value < 0)
    return "none"


def exact_scale(value):
    """The fewest decimal places that hold the value exactly, or UNLIMITED."""
    for scale in range(0, 200):
        if (value * 10**scale).denominator == 1:
            return scale
    return UNLIMITED


def expected(op, a, b):
    if op in ("parse", "sci"):
        value = Fraction(decimal.Decimal(a))
        exponent = decimal.Decimal(a).as_tuple().exponent
        return fit(value, max(-exponent, 0))
    if op == "dbl":
        return repr(float(decimal.Decimal(a)))
    if op == "round":
        return fit(Fraction(a), min(scale_of(a), max(int(b), 0)))
    x, y = Fraction(a), Fraction(b)
    if op == "add":
        return fit(x + y, max(scale_of(a), scale_of(b)))
    if op == "sub":
        return fit(x - y, max(scale_of(a), scale_of(b)))
    if op == "mul":
        return fit(x * y, scale_of(a) + scale_of(b))
    if op == "div":
        if y == 0:
            return "none"
        quotient = x / y
        return fit(quotient, max(scale_of(a) - scale_of(b), exact_scale(quotient)))
    if op == "cmp":
        return str((x > y) - (x < y))
    raise ValueError(op)


def random_operand(rng):
    """A representable decimal, biased towards the edges: long mantissas, big scales, halves."""
    kind = rng.random()
    scale = rng.choice([0, 0, 1, 2, 2, 3, 4, 6, 10, 15, 20, 27, 28])
    if kind < 0.4:
        mantissa = rng.randrange(0, 10 ** rng.randint(1, 8))
    elif kind < 0.7:
        mantissa = rng.randrange(0, LIMIT)
    elif kind < 0.8:
        mantissa = LIMIT - 1 - rng.randrange(0, 1000)
    elif kind < 0.9:
        mantissa = 5 * 10 ** rng.randint(0, 27)
    else:
        mantissa = rng.randrange(0, 10 ** rng.randint(9, 28))
    return render(mantissa, scale, rng.random() < 0.4)


def random_long_text(rng):
    """Text with more digits than fit, often ending in an exact half."""
    digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 45)))
    if rng.random() < 0.3:
        digits = digits[:-1] + "5"
    if rng.random() < 0.3:
        digits += "0" * rng.randint(1, 5)
    point = rng.randint(0, len(digits))
    sign = rng.choice(["", "-", "+"])
    return sign + digits[:point] + "." + digits[point:] if point < len(digits) else sign + digits


def random_scientific(rng):
    mantissa = random_long_text(rng)
    if mantissa.lstrip("+-") in ("", "."):
        mantissa = "1"
    exponent = rng.randint(-45, 30)
    sign = "-" if exponent < 0 else rng.choice(["", "+"])
    return mantissa + rng.choice("eE") + sign + str(abs(exponent)).rjust(rng.randint(1, 3), "0")


def cases():
    rng = random.Random(20240611)
    out = []
    for _ in range(1200):
        out.append((rng.choice(["add", "sub", "mul", "div", "cmp"]), random_operand(rng), random_operand(rng)))
    for _ in range(400):
        out.append(("div", random_operand(rng), render(rng.randrange(1, 10**rng.randint(1, 4)), rng.randint(0, 4), False)))
    for _ in range(600):
        out.append(("parse", random_long_text(rng), ""))
    for _ in range(500):
        out.append(("sci", random_scientific(rng), ""))
    for _ in range(300):
        out.append(("round", random_operand(rng), str(rng.randint(-1, 29))))
    for _ in range(300):
        out.append(("dbl", random_operand(rng), ""))
    return out


def test_decimal_matches_exact_arithmetic(build_dir):
    tool = build_dir / "decimal_calc"
    if not tool.exists():
        pytest.skip("decimal_calc is not built")
    decimal.getcontext().prec = 200
    table = cases()
    stdin = "".join(f"{op} {a} {b}\n" for op, a, b in table)
    run = subprocess.run([str(tool)], input=stdin, capture_output=True, text=True, check=True)
    got = run.stdout.splitlines()
    assert len(got) == len(table)
    mismatches = []
    for (op, a, b), result in zip(table, got):
        want = expected(op, a, b)
        if op == "dbl":
            result = repr(float(result))
        if result != want:
            mismatches.append(f"{op} {a} {b}: got {result}, want {want}")
    assert not mismatches, "\n".join(mismatches[:20])
