"""Sweeps against the one-at-a-time calls: every array a sweep returns must hold,
bit for bit, what analyse_laminate, special_orthotropy and solve give for the
same laminate, plate and loading one at a time, whatever the number of threads.
"""
import numpy as np
import pytest

import keldrim
from runs import same_bits

# Two graphite/epoxy-like materials and a glass/epoxy-like one (figures of the
# kind the dialogue's own examples type; any positive values would do).
T300 = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
GLASS = keldrim.Material(38.6e9, 8.27e9, 0.26, 4.14e9, 8.6e-6, 22.1e-6, 0.000125)
THICK = keldrim.Material(76e9, 5.5e9, 0.34, 2.3e9, -4e-6, 79e-6, 0.0005)
MATERIALS = [T300, GLASS, THICK]

RNG = np.random.default_rng(20261216)


def random_angles(rows, plies):
    """Angles of every kind the engine treats differently: 0, 90, near-axis and
    general angles, negative ones and fractions."""
    pool = np.array([0, 90, -90, 45, -45, 30, 60, 0.5, 89.5, 15.25, -72.5, 180],
                    dtype=np.float32)
    return RNG.choice(pool, size=(rows, plies))


# (id, how the Stacks are made)
STACKS = [
    ("symmetric halves, one material",
     lambda: keldrim.Stacks([T300], random_angles(40, 12))),
    ("one numbering for every row",
     lambda: keldrim.Stacks(MATERIALS, random_angles(30, 6),
                            ply_materials=np.array([1, 2, 3, 3, 2, 1]))),
    ("a numbering per row",
     lambda: keldrim.Stacks(MATERIALS, random_angles(30, 5),
                            ply_materials=RNG.integers(1, 4, size=(30, 5)))),
    ("thicknesses per row",
     lambda: keldrim.Stacks(MATERIALS[:2], random_angles(25, 4),
                            ply_materials=np.array([1, 2, 2, 1]),
                            thicknesses=RNG.uniform(1e-4, 1e-3, size=(25, 2)))),
    ("whole stacks, not mirrored",
     lambda: keldrim.Stacks([T300], random_angles(20, 7), symmetric=False)),
    ("one row as a 1-D array",
     lambda: keldrim.Stacks([GLASS], np.array([0, 45, -45, 90], dtype=np.float64))),
    ("a list of layups of different sizes",
     lambda: keldrim.Stacks.of_layups(
         [keldrim.symmetric_layup(MATERIALS, [(1 + k % 3, float(a)) for k, a in enumerate(row)])
          for row in (row[:n] for row, n in zip(random_angles(15, 30), RNG.integers(1, 31, 15)))]
         + [keldrim.Layup([T300, GLASS], [(1, 10.0), (2, -10.0), (1, 33.0)])])),
]


@pytest.mark.parametrize("make", [s[1] for s in STACKS], ids=[s[0] for s in STACKS])
@pytest.mark.parametrize("threads", [1, 2, 7, None])
def test_laminate_sweep_matches_one_at_a_time(make, threads):
    stacks = make()
    sweep = keldrim.sweep_laminates(stacks, threads=threads)
    assert len(sweep) == len(stacks)
    for i in range(len(stacks)):
        laminate = keldrim.analyse_laminate(stacks.layup(i))
        orthotropy = keldrim.special_orthotropy(laminate)
        assert same_bits(sweep.ABD[i], laminate.ABD), i
        assert same_bits(sweep.abd[i], laminate.abd), i
        assert same_bits(sweep.alpha_x[i], np.float32(laminate.alpha_x)), i
        assert same_bits(sweep.alpha_y[i], np.float32(laminate.alpha_y)), i
        assert same_bits(sweep.d16_over_d11[i], np.float32(orthotropy.d16_over_d11)), i
        assert same_bits(sweep.d26_over_d22[i], np.float32(orthotropy.d26_over_d22)), i
        assert sweep.angle_warning[i] == orthotropy.angle_warning, i


def test_rows_are_the_stacks_they_describe():
    """A row of a Stacks is the layup symmetric_layup (or Layup) makes of it,
    with the row's material numbers and thicknesses."""
    stacks = keldrim.Stacks(MATERIALS[:2], np.array([[0, 45], [90, -30]], dtype=np.float32),
                            ply_materials=np.array([[1, 2], [2, 2]]),
                            thicknesses=np.array([[1e-4, 2e-4], [3e-4, 4e-4]]))
    expected = keldrim.symmetric_layup(
        [keldrim.Material(T300.E11, T300.E22, T300.NU12, T300.G12, T300.ALP11, T300.ALP22, 3e-4),
         keldrim.Material(GLASS.E11, GLASS.E22, GLASS.NU12, GLASS.G12, GLASS.ALP11, GLASS.ALP22,
                          4e-4)],
        [(2, 90.0), (2, -30.0)])
    assert repr(stacks.layup(1)) == repr(expected)
    whole = keldrim.Stacks([T300], np.array([[0, 45, 90]], dtype=np.float32), symmetric=False)
    assert [(p.material, p.angle) for p in whole.layup(0).plies] == [(1, 0), (1, 45), (1, 90)]


def buckling_loading(growth, held):
    if growth == keldrim.Growth.BothInRatio:
        return keldrim.Loading(keldrim.Case.Buckling, growth=growth, ratio_k=held)
    if growth == keldrim.Growth.Nxx:
        return keldrim.Loading(keldrim.Case.Buckling, growth=growth, Nyy=held)
    return keldrim.Loading(keldrim.Case.Buckling, growth=growth, Nxx=held)


# (id, stacks, plate or sizes, loading or loadings): each dimension one entry
# for all problems or one per problem.
def solve_sweeps():
    angles = random_angles(24, 8)
    many = keldrim.Stacks([T300], angles)
    one = keldrim.Stacks([T300], angles[0])
    sizes = RNG.uniform(0.1, 2.0, size=24).astype(np.float32)
    temperatures = keldrim.Temperatures(20.0, 25.0, 120.0)
    return [
        ("buckling, Nxx grows", many, {"plate": keldrim.Plate(0.5, 0.25)},
         buckling_loading(keldrim.Growth.Nxx, -100.0)),
        ("buckling, Nyy grows", many, {"plate": keldrim.Plate(0.3, 0.6)},
         buckling_loading(keldrim.Growth.Nyy, 50.0)),
        ("buckling in ratio", many, {"plate": keldrim.Plate(0.5, 0.5)},
         buckling_loading(keldrim.Growth.BothInRatio, -0.5)),
        ("plate lengths over one laminate", one, {"a": sizes, "b": np.float32(0.4)},
         buckling_loading(keldrim.Growth.Nxx, 0.0)),
        ("plate sizes with their laminates", many, {"a": sizes, "b": sizes[::-1].copy()},
         keldrim.Loading(keldrim.Case.ThermalBuckling, temperatures=temperatures)),
        ("a loading per problem", many, {"plate": keldrim.Plate(0.4, 0.2)},
         [keldrim.Loading(keldrim.Case.SinusoidalS4, transverse=1000.0, Nxx=float(-10 * i),
                          Nyy=5.0) for i in range(24)]),
        ("Navier series of different sizes", one, {"plate": keldrim.Plate(0.4, 0.2)},
         [keldrim.Loading(kind, series_size=size, transverse=250.0, Nxx=-20.0)
          for kind in (keldrim.Case.UniformPressure, keldrim.Case.PatchLoad,
                       keldrim.Case.PointLoad) for size in (1, 7, 50)]),
        ("sinusoidal S1 and S2/S1", many, {"plate": keldrim.Plate(0.4, 0.2)},
         [keldrim.Loading(kind, transverse=500.0, Nxx=-5.0, temperatures=temperatures)
          for kind in (keldrim.Case.SinusoidalS1, keldrim.Case.SinusoidalS2S1) * 12]),
    ]


def plate_at(plates, i):
    if "plate" in plates:
        return plates["plate"]
    a, b = (np.atleast_1d(plates[k]) for k in ("a", "b"))
    return keldrim.Plate(a[i if len(a) > 1 else 0], b[i if len(b) > 1 else 0])


SOLVE_SWEEPS = solve_sweeps()


@pytest.mark.parametrize("stacks, plates, loading", [s[1:] for s in SOLVE_SWEEPS],
                         ids=[s[0] for s in SOLVE_SWEEPS])
@pytest.mark.parametrize("threads", [1, 2, None])
def test_solution_sweep_matches_one_at_a_time(stacks, plates, loading, threads):
    sweep = keldrim.sweep_solve(stacks, loading, threads=threads, **plates)
    loadings = loading if isinstance(loading, list) else None
    count = max(len(stacks), len(loadings or [0]), len(np.atleast_1d(plates.get("a", 0))))
    assert len(sweep) == count
    width = sweep.centre_deflection.shape[1]
    for i in range(count):
        laminate = keldrim.analyse_laminate(stacks.layup(i if len(stacks) > 1 else 0))
        this = loadings[i] if loadings else loading
        solution = keldrim.solve(laminate, plate_at(plates, i), this)
        assert sweep.kind[i] == int(solution.kind)
        table = solution.centre_deflection
        assert same_bits(sweep.centre_deflection[i, :len(table)], table), i
        assert np.isnan(sweep.centre_deflection[i, len(table):width]).all(), i
        for c, critical in enumerate((solution.buckling.critical1, solution.buckling.critical2)):
            if critical is None:  # a load that does not exist: NaN, mode 0, 0
                assert np.isnan(sweep.critical_Nxx[i, c]) and np.isnan(sweep.critical_Nyy[i, c])
                assert list(sweep.mode[i, c]) == [0, 0], i
                continue
            assert same_bits(sweep.critical_Nxx[i, c], np.float32(critical.Nxx)), i
            assert same_bits(sweep.critical_Nyy[i, c], np.float32(critical.Nyy)), i
            assert list(sweep.mode[i, c]) == [critical.m, critical.n], i
        thermal = solution.thermal
        if thermal.critical_temperature is None:
            assert np.isnan(sweep.critical_temperature[i]), i
        else:
            assert same_bits(sweep.critical_temperature[i],
                             np.float32(thermal.critical_temperature)), i
        for caveat in ("held_load_buckles", "mode_at_search_edge", "past_buckling"):
            assert getattr(sweep, caveat)[i] == getattr(solution.caveats, caveat), (i, caveat)
        assert list(sweep.thermal_mode[i]) == [thermal.m, thermal.n], i
        assert same_bits(sweep.d16_over_d11[i], np.float32(solution.orthotropy.d16_over_d11))
        assert same_bits(sweep.d26_over_d22[i], np.float32(solution.orthotropy.d26_over_d22))
        assert sweep.angle_warning[i] == solution.orthotropy.angle_warning


def test_a_sweep_runs_without_the_interpreter_lock():
    """While a long sweep runs on another Python thread, this one keeps running
    Python code: the sweep has let the interpreter lock go."""
    import threading
    import time

    stacks = keldrim.Stacks([T300], random_angles(20000, 12))
    loading = buckling_loading(keldrim.Growth.Nxx, 0.0)
    done = threading.Event()

    def sweep():
        keldrim.sweep_solve(stacks, loading, keldrim.Plate(0.5, 0.25), threads=1)
        done.set()

    worker = threading.Thread(target=sweep)
    worker.start()
    ticks = 0
    while not done.is_set():
        ticks += 1
        time.sleep(0.001)
    worker.join()
    # The sweep takes a large fraction of a second; with the lock held the loop
    # above could not have woken up while it ran.
    assert ticks > 20
