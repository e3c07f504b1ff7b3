"""The general solution from Python: the names and conventions the module
documents, None where a value does not exist, the sweeps against the
one-at-a-time calls bit for bit (threads released from the interpreter lock),
and the refusals as keldrim.InputError. The mechanics themselves are tested
in C++ (tests/library/ritz_test.cpp); here, what the binding adds.
"""
import math
import threading

import numpy as np
import pytest

import keldrim


def same_bits(actual, expected):
    """Whether two float64 values hold the same bits (NaN included)."""
    return np.array(actual, dtype=np.float64).view(np.uint64) == \
        np.array(expected, dtype=np.float64).view(np.uint64)

T300 = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
SQUARE = keldrim.Plate(0.5, 0.5)


def laminate(*half):
    return keldrim.analyse_laminate(
        keldrim.symmetric_layup([T300], [keldrim.Ply(1, a) for a in half]))


ANGLE_PLY = laminate(45, -45)


def test_compressive_nxx_is_minus_factor_positive_and_tension_never_buckles():
    r = keldrim.ritz_buckling(ANGLE_PLY, SQUARE, (-1.0, 0.0, 0.0))
    assert r.terms == keldrim.RITZ_DEFAULT_TERMS and r.coarse_terms == r.terms - 2
    assert r.factor_negative is None and r.load_negative is None and r.shape_negative is None
    # -120.6 N/m at the default terms (the converged -120.5 within 0.1 %: see
    # tests/library/ritz_test.cpp, which extrapolates it).
    assert r.load_positive == (-r.factor_positive, 0.0, 0.0)
    assert abs(r.load_positive[0] + 120.5) < 0.001 * 120.5 + 0.12
    assert r.shape_positive.shape == (r.terms, r.terms)
    assert r.shape_positive.dtype == np.float64 and r.shape_positive.max() == 1.0
    assert 0 < r.change < 1e-3


def test_shear_has_two_signs_on_an_angle_ply_plate():
    r = keldrim.ritz_buckling(ANGLE_PLY, SQUARE, (0.0, 0.0, 1.0), terms=12)
    assert r.terms == 12
    # Figures of the [+-45]s plate: +152.8 and -519.0 N/m converged; 12 terms
    # are within 0.3 %.
    assert r.load_positive[2] == pytest.approx(152.8, rel=3e-3)
    assert r.load_negative[2] == pytest.approx(-519.0, rel=3e-3)
    # The shape evaluates to its largest coefficient's sign at the mode's peak.
    w = [keldrim.ritz_value_at(r.shape_positive, SQUARE, x, y)
         for x in np.linspace(0, 0.5, 11) for y in np.linspace(0, 0.5, 11)]
    assert max(abs(v) for v in w) > 0 and w[0] == 0.0


def test_held_loads_and_their_buckling():
    held = keldrim.ritz_buckling(laminate(0, 90), SQUARE, (-1.0, 0.0, 0.0), held=(0.0, -1e6, 0.0))
    assert held.held_loads_buckle
    assert held.factor_positive is None and held.factor_negative is None


def test_thermal_buckling_names_and_critical_temperature():
    t = keldrim.ritz_thermal_buckling(laminate(30, -60, 15), keldrim.Plate(0.4, 0.3), assembly=20.0,
                                      terms=10)
    # 3.725959774615998 from the independent numpy reference (see
    # tests/library/ritz_test.cpp, RitzReference).
    assert t.delta_T_positive == pytest.approx(3.725959774615998, rel=1e-9)
    assert t.delta_T_negative is None
    assert t.critical_temperature == 20.0 + t.delta_T_positive
    assert t.shape_positive.shape == (10, 10) and t.shape_negative is None


def test_deflection_at_the_centre_and_at_a_point():
    loading = keldrim.Loading(keldrim.Case.UniformPressure, series_size=5, Nxx=-5.0, transverse=1000.0)
    plate = keldrim.Plate(0.4, 0.3)
    lam = laminate(20, -70)
    at = keldrim.ritz_deflection(lam, plate, loading, x=0.1, y=0.2, terms=10)
    # From the independent numpy reference (tests/library/ritz_test.cpp).
    assert at.deflection == pytest.approx(0.057634150328352125, rel=1e-9)
    centre = keldrim.ritz_deflection(lam, plate, loading)
    assert (centre.x, centre.y) == pytest.approx((0.2, 0.15))
    assert not centre.beyond_buckling
    assert centre.change == abs(centre.deflection - centre.coarse_deflection) / abs(centre.deflection)
    assert keldrim.ritz_in_plane_loads(lam, loading) == (-5.0, 0.0, 0.0)


def test_comparison_with_the_closed_form():
    loading = keldrim.Loading(keldrim.Case.Buckling, growth=keldrim.Growth.BothInRatio, ratio_k=-0.5)
    c = keldrim.compare_with_ritz(ANGLE_PLY, SQUARE, loading, terms=12)
    assert c.kind == keldrim.Case.Buckling and c.terms == 12 and c.second is not None
    closed = keldrim.solve(ANGLE_PLY, SQUARE, loading).buckling
    assert c.first.closed_form == closed.critical1.Nxx
    assert c.second.closed_form == closed.critical2.Nxx
    for part in (c.first, c.second):
        assert part.difference == (part.value - part.closed_form) / abs(part.closed_form)
    # The closed form, without D16 and D26, over-predicts both.
    assert abs(c.first.value) < abs(c.first.closed_form)
    assert abs(c.second.value) < abs(c.second.closed_form)
    # Each buckling value carries its mode, the one the general solution's
    # own buckling call gives for the same loads (the largest coefficient +1).
    assert c.first.shape.shape == (12, 12) and c.first.shape.max() == 1.0
    own = keldrim.ritz_buckling(ANGLE_PLY, SQUARE, (1.0, -0.5, 0.0), terms=12)
    assert np.array_equal(c.first.shape, own.shape_positive)
    assert np.array_equal(c.second.shape, own.shape_negative)
    s2s1 = keldrim.compare_with_ritz(ANGLE_PLY, SQUARE, keldrim.Loading(
        keldrim.Case.SinusoidalS2S1, transverse=100.0, Nxx=-10.0), terms=8)
    assert s2s1.s4_supports_assumed and s2s1.second is None
    assert s2s1.first.shape is None


ROWS = np.array([[0, 90], [15, -15], [30, -60], [45, -45], [80, 10], [0, 0]], dtype=np.float32)


@pytest.mark.parametrize("threads", [1, 2, 3])
def test_sweeps_have_the_bits_of_one_at_a_time_calls(threads):
    stacks = keldrim.Stacks([T300], ROWS)
    plate = keldrim.Plate(0.4, 0.25)
    b = keldrim.sweep_ritz_buckling(stacks, plate, (-1.0, 0.0, 0.3), terms=8, threads=threads)
    t = keldrim.sweep_ritz_thermal_buckling(stacks, plate, 5.0, terms=8, threads=threads)
    patch = keldrim.Loading(keldrim.Case.PatchLoad, series_size=3, transverse=50.0, Nxx=-10.0)
    d = keldrim.sweep_ritz_deflection(stacks, plate, patch, x=0.1, terms=8, threads=threads)
    assert len(b) == len(t) == len(d) == len(ROWS) and b.terms == 8
    for i in range(len(ROWS)):
        lam = keldrim.analyse_laminate(stacks.layup(i))
        one = keldrim.ritz_buckling(lam, plate, (-1.0, 0.0, 0.3), terms=8)
        assert same_bits(b.factor_positive[i], one.factor_positive)
        if one.factor_negative is None:
            assert math.isnan(b.factor_negative[i]) and np.isnan(b.load_negative[i]).all()
        else:
            assert same_bits(b.factor_negative[i], one.factor_negative)
            assert tuple(b.load_negative[i]) == one.load_negative
        assert same_bits(t.critical_temperature[i],
                         keldrim.ritz_thermal_buckling(lam, plate, 5.0, terms=8).critical_temperature)
        assert same_bits(d.deflection[i],
                         keldrim.ritz_deflection(lam, plate, patch, x=0.1, terms=8).deflection)


def test_sweeps_release_the_interpreter_lock():
    """A Python thread runs while a sweep computes (it could not if the sweep
    held the lock)."""
    stacks = keldrim.Stacks([T300], np.tile(ROWS, (20, 1)))
    ticks = []
    done = threading.Event()

    def tick():
        while not done.is_set():
            ticks.append(1)
            done.wait(0.001)

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        keldrim.sweep_ritz_buckling(stacks, SQUARE, (-1.0, 0.0, 0.0), terms=14, threads=1)
    finally:
        done.set()
        ticker.join()
    assert len(ticks) > 5


@pytest.mark.parametrize("call, words", [
    (lambda: keldrim.ritz_buckling(ANGLE_PLY, SQUARE, (0.0, 0.0, 0.0)), "must not be zero"),
    (lambda: keldrim.ritz_buckling(ANGLE_PLY, SQUARE, (-1.0, 0.0, 0.0), terms=2), "terms"),
    (lambda: keldrim.ritz_thermal_buckling(ANGLE_PLY, keldrim.Plate(-1.0, 1.0)), "length a"),
    (lambda: keldrim.ritz_buckling(keldrim.analyse_laminate(keldrim.Layup(
        [T300], [keldrim.Ply(1, 0), keldrim.Ply(1, 45)])), SQUARE, (-1.0, 0.0, 0.0)), "ply 1"),
    (lambda: keldrim.ritz_deflection(ANGLE_PLY, SQUARE, keldrim.Loading(keldrim.Case.Buckling)),
     "transverse"),
    (lambda: keldrim.sweep_ritz_buckling(keldrim.Stacks([T300], ROWS, symmetric=False), SQUARE,
                                         (-1.0, 0.0, 0.0)), "laminate 0: .* ply 1"),
])
def test_refusals(call, words):
    with pytest.raises(keldrim.InputError, match=words):
        call()


def test_threads_must_be_positive():
    with pytest.raises(ValueError, match="threads"):
        keldrim.sweep_ritz_buckling(keldrim.Stacks([T300], ROWS), SQUARE, (-1.0, 0.0, 0.0),
                                    threads=0)


def test_every_result_pickles_and_copies():
    import copy
    import pickle

    stacks = keldrim.Stacks([T300], ROWS)
    plate = keldrim.Plate(0.4, 0.25)
    patch = keldrim.Loading(keldrim.Case.PatchLoad, series_size=3, transverse=50.0)
    ratio = keldrim.Loading(keldrim.Case.Buckling, growth=keldrim.Growth.BothInRatio, ratio_k=-0.5)
    values = [
        keldrim.ritz_buckling(ANGLE_PLY, SQUARE, (0.0, 0.0, 1.0), terms=6),
        keldrim.ritz_buckling(ANGLE_PLY, SQUARE, (-1.0, 0.0, 0.0), terms=6),
        keldrim.ritz_thermal_buckling(ANGLE_PLY, SQUARE, 3.0, terms=6),
        keldrim.ritz_deflection(ANGLE_PLY, SQUARE, patch, x=0.1, terms=6),
        keldrim.compare_with_ritz(ANGLE_PLY, SQUARE, ratio, terms=6),
        keldrim.sweep_ritz_buckling(stacks, plate, (-1.0, 0.0, 0.3), terms=6),
        keldrim.sweep_ritz_thermal_buckling(stacks, plate, terms=6),
        keldrim.sweep_ritz_deflection(stacks, plate, patch, terms=6),
    ]
    names = {
        "RitzBuckling": ["terms", "factor_positive", "factor_negative", "load_positive",
                         "load_negative", "shape_positive", "shape_negative", "coarse_terms",
                         "coarse_factor_positive", "coarse_factor_negative", "change",
                         "held_loads_buckle"],
        "RitzThermalBuckling": ["terms", "delta_T_positive", "delta_T_negative",
                                "critical_temperature", "shape_positive", "shape_negative",
                                "coarse_terms", "coarse_delta_T_positive",
                                "coarse_delta_T_negative", "change"],
        "RitzDeflection": ["terms", "x", "y", "deflection", "coarse_terms", "coarse_deflection",
                           "change", "beyond_buckling"],
        "RitzComparison": ["kind", "terms", "coarse_terms", "s4_supports_assumed",
                           "beyond_buckling"],
        "RitzBucklingSweep": ["factor_positive", "factor_negative", "load_positive",
                              "load_negative", "change", "held_loads_buckle", "terms"],
        "RitzThermalBucklingSweep": ["delta_T_positive", "delta_T_negative",
                                     "critical_temperature", "change", "terms"],
        "RitzDeflectionSweep": ["deflection", "change", "beyond_buckling", "terms"],
    }

    def same(p, q):
        if isinstance(p, np.ndarray) or isinstance(q, np.ndarray):
            return (p is None) == (q is None) and np.array_equal(p, q, equal_nan=True)
        if isinstance(p, float) and math.isnan(p):
            return isinstance(q, float) and math.isnan(q)
        return p == q

    for value in values:
        for back in (pickle.loads(pickle.dumps(value)), copy.deepcopy(value), copy.copy(value)):
            assert type(back) is type(value)
            for name in names[type(value).__name__]:
                assert same(getattr(back, name), getattr(value, name)), name
    comparison = pickle.loads(pickle.dumps(values[4]))
    for part, original in ((comparison.first, values[4].first), (comparison.second, values[4].second)):
        for name in ("value", "coarse_value", "change", "closed_form", "difference", "shape"):
            assert same(getattr(part, name), getattr(original, name)), name
    with pytest.raises(ValueError, match="pickle"):
        keldrim.RitzDeflection.__new__(keldrim.RitzDeflection).__setstate__((1, 2))
