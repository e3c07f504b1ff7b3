#!/usr/bin/env python3
"""The classical centre deflections of plate_test.cpp, computed.

Navier's double series for a simply supported rectangular plate, taken for
the square plate (a = b) and summed in double precision over the odd m, n up
to 999 (the terms beyond change neither figure in its third significant
digit):
  uniform pressure q:  w = (16 q a^4 / (pi^6 D)) sum s_mn / (m n (m^2 + n^2)^2),
                       s_mn = sin(m pi / 2) sin(n pi / 2) = +-1;
  centre point load P: w = (4 P a^2 / (pi^4 D)) sum 1 / (m^2 + n^2)^2.
It prints the coefficients of q a^4 / D and P a^2 / D, rounded to three
significant digits as the test holds them: 0.00406 and 0.0116.

usage: python3 tests/unit/plate_classical_figures.py
"""
import math

uniform = 0.0
point = 0.0
for m in range(1, 1000, 2):
    for n in range(1, 1000, 2):
        sign = (-1) ** ((m - 1) // 2 + (n - 1) // 2)
        uniform += sign / (m * n * (m * m + n * n) ** 2)
        point += 1.0 / (m * m + n * n) ** 2
print(f"uniform pressure: {16 / math.pi ** 6 * uniform:.3g} q a^4 / D")
print(f"centre point load: {4 / math.pi ** 4 * point:.3g} P a^2 / D")
