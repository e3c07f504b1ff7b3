#!/usr/bin/python3
"""Ply stresses through the thickness and the first-ply failure of a
quasi-isotropic [0/45/-45/90]s T300/5208 laminate (keldrim.materials) under
in-plane resultants, a bending moment and a cool-down from the cure.

Prints a ply-by-ply table (each ply at its bottom, middle and top: z, the
ply-axis stresses and the Tsai-Wu index) and the first-ply failure of every
criterion, then plots sigma_x and the ply-axis stresses sigma_1, sigma_2
through the thickness.

    PYTHONPATH=build/python /usr/bin/python3 examples/ply_stresses.py [OUTPUT.png]

writes docs/ply-stresses.png by default (matplotlib, from Debian's
python3-matplotlib; keldrim from a build with the Python module, or installed).
"""
import pathlib
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import keldrim  # noqa: E402

HALF = [0.0, 45.0, -45.0, 90.0]
N = (30e3, 5e3, 0.0)     # N/m
M = (4.0, 0.0, 0.0)      # N m/m
DELTA_T = -100.0         # 100 degrees below the stress-free temperature


def main(output):
    material = keldrim.materials.T300_5208
    layup = keldrim.symmetric_layup([material], [keldrim.Ply(1, a) for a in HALF])
    laminate = keldrim.analyse_laminate(layup)
    r = keldrim.ply_response(laminate, N, M, delta_T=DELTA_T)
    tsai_wu = r.index("tsai_wu")
    z = np.asarray(laminate.z, dtype=np.float64)

    print(f"[0/45/-45/90]s T300/5208 under N = {N} N/m, M = {M} N, dT = {DELTA_T}")
    print(f"{'ply':>3} {'angle':>6} {'at':>6} {'z (mm)':>8} {'s1 (MPa)':>10} {'s2 (MPa)':>10}"
          f" {'t12 (MPa)':>10} {'Tsai-Wu':>8}")
    for k, ply in enumerate(layup.plies):
        zs = (z[k], 0.5 * (z[k] + z[k + 1]), z[k + 1])
        for p, where in enumerate(keldrim.POSITIONS):
            s = r.stress_ply[k, p] / 1e6
            print(f"{k + 1:>3} {ply.angle:>6.0f} {where:>6} {zs[p] * 1e3:>8.4f} {s[0]:>10.2f}"
                  f" {s[1]:>10.2f} {s[2]:>10.2f} {tsai_wu[k, p]:>8.4f}")

    print("\nfirst-ply failure (factor on N and M, the thermal stresses held):")
    for criterion, f in keldrim.first_ply_failure(laminate, N, M, delta_T=DELTA_T).items():
        print(f"  {criterion:10} {f.factor:7.3f}  ply {f.ply} ({layup.plies[f.ply - 1].angle:.0f}),"
              f" {f.position}, {f.mode}")

    # Through the thickness: each ply's bottom and top values, joined.
    depth, sx, s1, s2 = [], [], [], []
    for k in range(len(layup.plies)):
        for p in (0, 2):
            depth.append(z[k] if p == 0 else z[k + 1])
            sx.append(r.stress_plate[k, p, 0])
            s1.append(r.stress_ply[k, p, 0])
            s2.append(r.stress_ply[k, p, 1])
    depth = np.array(depth) * 1e3
    fig, axes = plt.subplots(1, 2, figsize=(9, 5), sharey=True)
    axes[0].plot(np.array(sx) / 1e6, depth, color="tab:blue", label=r"$\sigma_x$")
    axes[0].plot(np.array(s1) / 1e6, depth, color="tab:red", linestyle="--",
                 label=r"$\sigma_1$ (along the fibres)")
    axes[0].set_xlabel("stress (MPa)")
    axes[0].set_ylabel("z (mm), ply 1 at the bottom")
    axes[0].legend(loc="lower right")
    axes[1].plot(np.array(s2) / 1e6, depth, color="tab:green", label=r"$\sigma_2$ (across)")
    axes[1].axvline(material.strengths.Yt / 1e6, color="grey", linestyle=":",
                    label=r"$Y_t$")
    axes[1].set_xlabel("stress (MPa)")
    axes[1].legend(loc="lower right")
    for ax in axes:
        for interface in z * 1e3:
            ax.axhline(interface, color="lightgrey", linewidth=0.5)
        ax.axvline(0.0, color="black", linewidth=0.5)
    fig.suptitle("[0/45/-45/90]s T300/5208: Nxx = 30 kN/m, Nyy = 5 kN/m, "
                 "Mxx = 4 N, dT = -100")
    fig.tight_layout()
    fig.savefig(output, dpi=100)
    print(f"\nwrote {output}")


if __name__ == "__main__":
    here = pathlib.Path(__file__).resolve().parent
    main(sys.argv[1] if len(sys.argv) > 1 else here.parent / "docs" / "ply-stresses.png")
