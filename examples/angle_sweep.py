#!/usr/bin/python3
"""The buckling load of angle-ply plates [+theta/-theta]2s against theta.

T300/5208-like plies (E11 = 181 GPa, E22 = 10.3 GPa, NU12 = 0.28,
G12 = 7.17 GPa, 0.125 mm thick), eight plies, on a simply supported
0.3 m x 0.2 m plate under Nxx alone (Nyy = 0). Two sweeps compute all the
angles at once: the closed form, which ignores D16 and D26, and the general
(Rayleigh-Ritz) solution with the whole [D]. Beside them, how far each
laminate is from specially orthotropic (D16/D11, D26/D22): where those are not
small, the closed form's load is higher than the plate's.

    PYTHONPATH=build/python /usr/bin/python3 examples/angle_sweep.py [OUTPUT.png]

writes docs/angle-sweep.png by default (matplotlib, from Debian's
python3-matplotlib; keldrim from a build with the Python module, or installed).
"""
import pathlib
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import keldrim  # noqa: E402

T300 = keldrim.Material(E11=181e9, E22=10.3e9, NU12=0.28, G12=7.17e9, ALP11=0.02e-6,
                        ALP22=22.5e-6, thickness=0.000125)
PLATE = keldrim.Plate(a=0.3, b=0.2)
REPEATS = 2  # [+theta/-theta] twice in the typed half: eight plies in all


def stacks_of(thetas):
    """One row of the typed half per angle: +theta, -theta, +theta, -theta."""
    half = np.tile(np.stack([thetas, -thetas], axis=1), REPEATS).astype(np.float32)
    return keldrim.Stacks([T300], half)


def sweep(thetas):
    """The closed form's critical loads."""
    loading = keldrim.Loading(keldrim.Case.Buckling, growth=keldrim.Growth.Nxx, Nyy=0.0)
    return keldrim.sweep_solve(stacks_of(thetas), loading, PLATE)


def ritz_sweep(thetas):
    """The general solution's: a compressive Nxx grows, (-1, 0, 0)."""
    return keldrim.sweep_ritz_buckling(stacks_of(thetas), PLATE, growing=(-1.0, 0.0, 0.0))


def main():
    output = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                          pathlib.Path(__file__).resolve().parent.parent / "docs" /
                          "angle-sweep.png")
    thetas = np.linspace(0.0, 90.0, 181, dtype=np.float32)
    result = sweep(thetas)
    load = -result.critical_Nxx[:, 0]  # compressive: the critical Nxx is negative
    modes = result.mode[:, 0]
    ritz = ritz_sweep(thetas)
    ritz_load = ritz.factor_positive  # the critical Nxx is -factor_positive

    figure, (top, bottom) = plt.subplots(2, 1, sharex=True, figsize=(7.5, 6.5),
                                         gridspec_kw={"height_ratios": [3, 2]})
    top.plot(thetas, load / 1e3, color="tab:blue", linestyle="--",
             label="closed form (specially orthotropic: D16 = D26 = 0)")
    top.plot(thetas, ritz_load / 1e3, color="black",
             label=f"general solution (Rayleigh-Ritz, whole [D], M = {ritz.terms})")
    for m, n in np.unique(modes, axis=0):
        at = np.flatnonzero((modes[:, 0] == m) & (modes[:, 1] == n))
        middle = at[len(at) // 2]
        top.annotate(f"mode [{m}, {n}]", (thetas[middle], load[middle] / 1e3),
                     textcoords="offset points", xytext=(0, -16), ha="center", fontsize=8,
                     color="tab:blue")
    top.set_ylim(0, load.max() / 1e3 * 1.1)
    top.set_ylabel("critical compression -Nxx (kN/m)")
    top.legend(loc="lower center", fontsize=8)
    top.set_title("[+θ/−θ]2s T300/5208, 0.3 m × 0.2 m, simply supported (S4), Nyy = 0")
    top.grid(alpha=0.3)

    bottom.plot(thetas, result.d16_over_d11, label="D16 / D11", color="tab:red")
    bottom.plot(thetas, result.d26_over_d22, label="D26 / D22", color="tab:orange")
    warned = result.angle_warning
    bottom.fill_between(thetas, 0, 1, where=warned, transform=bottom.get_xaxis_transform(),
                        color="0.93", label="the dialogue warns (not within 1° of 0 or 90)")
    coupling = max(result.d16_over_d11.max(), result.d26_over_d22.max())
    bottom.set_ylim(0, coupling * 1.35)
    bottom.set_xlabel("θ (degrees)")
    bottom.set_ylabel("bend-twist coupling")
    bottom.legend(loc="upper right", fontsize=8)
    bottom.grid(alpha=0.3)
    bottom.set_xlim(0, 90)
    bottom.set_xticks(np.arange(0, 91, 15))

    figure.tight_layout()
    output.parent.mkdir(parents=True, exist_ok=True)
    figure.savefig(output, dpi=110)
    best = int(np.argmax(load))
    print(f"{output}: the highest buckling load, {load[best]:.0f} N/m, at theta = "
          f"{thetas[best]:g} degrees (D16/D11 = {result.d16_over_d11[best]:.3f} there)")
    best_ritz = int(np.argmax(ritz_load))
    excess = (load - ritz_load) / ritz_load
    worst = int(np.argmax(excess))
    print(f"the general solution's highest, {ritz_load[best_ritz]:.0f} N/m, at theta = "
          f"{thetas[best_ritz]:g} degrees; the closed form is up to {100 * excess[worst]:.0f} % "
          f"too high (theta = {thetas[worst]:g} degrees)")


if __name__ == "__main__":
    main()
