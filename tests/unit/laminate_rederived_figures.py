#!/usr/bin/env python3
"""The expected figures of laminate_rederived_test.cpp, computed.

An independent evaluation, in double precision, of the classical lamination
theory formulas for the graphite/epoxy lamina (E1 = 181 GPa, E2 = 10.3 GPa,
nu12 = 0.28, G12 = 7.17 GPa) and the unsymmetric [0/30/-45] laminate of 5 mm
plies (ply 1 at z = -7.5 mm): the reduced stiffness [Q], the transformed
reduced stiffness [QBAR] at 60 degrees and [A], [B], [D]. It shares no code
with the program. Each figure is printed rounded to four significant digits,
as the test's table holds it.

usage: python3 tests/unit/laminate_rederived_figures.py
"""
import math

E1, E2, NU12, G12 = 181e9, 10.3e9, 0.28, 7.17e9
PLY = 0.005  # m
ANGLES = (0.0, 30.0, -45.0)  # degrees, ply 1 first, from z = -7.5 mm up

NU21 = NU12 * E2 / E1
Q11 = E1 / (1 - NU12 * NU21)
Q12 = NU12 * E2 / (1 - NU12 * NU21)
Q22 = E2 / (1 - NU12 * NU21)
Q66 = G12

ENTRIES = ((1, 1), (1, 2), (1, 3), (2, 2), (2, 3), (3, 3))


def qbar(degrees):
    """[QBAR] of a ply at the given fibre angle, upper triangle."""
    t = math.radians(degrees)
    c, s = math.cos(t), math.sin(t)
    return {
        (1, 1): Q11 * c**4 + 2 * (Q12 + 2 * Q66) * s**2 * c**2 + Q22 * s**4,
        (1, 2): (Q11 + Q22 - 4 * Q66) * s**2 * c**2 + Q12 * (c**4 + s**4),
        (1, 3): (Q11 - Q12 - 2 * Q66) * c**3 * s - (Q22 - Q12 - 2 * Q66) * s**3 * c,
        (2, 2): Q11 * s**4 + 2 * (Q12 + 2 * Q66) * s**2 * c**2 + Q22 * c**4,
        (2, 3): (Q11 - Q12 - 2 * Q66) * c * s**3 - (Q22 - Q12 - 2 * Q66) * c**3 * s,
        (3, 3): (Q11 + Q22 - 2 * Q12 - 2 * Q66) * s**2 * c**2 + Q66 * (s**4 + c**4),
    }


def laminate():
    """[A], [B] and [D]: sums over the plies of QBAR times (z_k^p - z_k-1^p) / p."""
    z = [-len(ANGLES) * PLY / 2 + k * PLY for k in range(len(ANGLES) + 1)]
    blocks = {name: dict.fromkeys(ENTRIES, 0.0) for name in "ABD"}
    for k, degrees in enumerate(ANGLES):
        q = qbar(degrees)
        for e in ENTRIES:
            blocks["A"][e] += q[e] * (z[k + 1] - z[k])
            blocks["B"][e] += q[e] * (z[k + 1] ** 2 - z[k] ** 2) / 2
            blocks["D"][e] += q[e] * (z[k + 1] ** 3 - z[k] ** 3) / 3
    return blocks


def show(name, matrix, entries):
    rows = ", ".join(f"{{{i}, {j}, {matrix[(i, j)]:.3e}}}" for i, j in entries)
    print(f"{name}: {rows}")


show("Q", {(1, 1): Q11, (1, 2): Q12, (2, 2): Q22, (3, 3): Q66},
     ((1, 1), (1, 2), (2, 2), (3, 3)))
show("QBAR at 60", qbar(60.0), ENTRIES)
for name, matrix in laminate().items():
    show(name, matrix, ENTRIES)
