"""Every value the module gives back, and every input, can be pickled and
copied, bit for bit: a user's process pool or cache takes them as they are.
"""
import copy
import pickle
from concurrent.futures import ProcessPoolExecutor

import numpy as np
import pytest

import keldrim

T300 = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
GLASS = keldrim.Material(38.6e9, 8.27e9, 0.26, 4.14e9, 8.6e-6, 22.1e-6, 0.000125)
LAYUP = keldrim.symmetric_layup([T300, GLASS], [(1, 0.0), (2, 45.0), (1, -30.5)])
LAMINATE = keldrim.analyse_laminate(LAYUP)
PLATE = keldrim.Plate(0.45, 0.3)
TEMPERATURES = keldrim.Temperatures(20.0, 25.0, 120.0)


def state(value):
    """Everything a value shows: its public attributes, as bits where they are
    numbers, recursively (methods and the types themselves left out)."""
    if isinstance(value, np.ndarray):
        return (value.dtype.str, value.shape, value.tobytes())
    if isinstance(value, float):
        return np.float64(value).tobytes()
    if isinstance(value, (bool, int, str, type(None))):
        return value
    if isinstance(value, (list, tuple)):
        return [state(v) for v in value]
    if isinstance(value, (keldrim.Case, keldrim.Growth)):
        return int(value)
    shown = {}
    for name in dir(value):
        if name.startswith("_"):
            continue
        attribute = getattr(value, name)
        if callable(attribute) and not isinstance(attribute, (keldrim.Case, keldrim.Growth)):
            continue
        shown[name] = state(attribute)
    return (type(value).__name__, shown)


def stacks():
    return keldrim.Stacks([T300, GLASS], np.array([[0, 45], [90, -30]], np.float32),
                          ply_materials=np.array([1, 2]),
                          thicknesses=np.array([[1e-4, 2e-4], [3e-4, 4e-4]]))


# (id, value): inputs, the laminate, every result and the sweeps' results.
VALUES = [
    ("Material", T300),
    ("Material with strengths",
     keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125,
                      strengths=keldrim.Strengths(1500e6, 1200e6, 40e6, 240e6, 70e6, 50e6))),
    ("Ply", keldrim.Ply(2, -45.5)),
    ("Layup", LAYUP),
    ("Laminate", LAMINATE),
    ("SpecialOrthotropy", keldrim.special_orthotropy(LAMINATE)),
    ("EngineeringConstants", keldrim.engineering_constants(LAMINATE)),
    ("Plate", PLATE),
    ("Temperatures", TEMPERATURES),
    ("Loading", keldrim.Loading(keldrim.Case.PatchLoad, series_size=7, transverse=250.0,
                                Nxx=-20.0, temperatures=TEMPERATURES)),
    ("Deflection", keldrim.sinusoidal_s4(LAMINATE, PLATE, 1000.0, -10.0, 5.0)),
    ("Convergence", keldrim.navier_series(LAMINATE, PLATE, keldrim.Case.PointLoad, 100.0,
                                          series_size=9)),
    ("Buckling", keldrim.buckling(LAMINATE, PLATE, keldrim.Growth.BothInRatio, ratio_k=-0.5)),
    ("ThermalBuckling", keldrim.thermal_buckling(LAMINATE, PLATE, 25.0)),
    ("Solution", keldrim.solve(LAMINATE, PLATE, keldrim.Loading(keldrim.Case.Buckling,
                                                                 Nyy=-100.0))),
    ("Stacks", stacks()),
    ("LaminateSweep", keldrim.sweep_laminates(stacks())),
    ("SolutionSweep", keldrim.sweep_solve(
        stacks(), [keldrim.Loading(keldrim.Case.UniformPressure, series_size=3, transverse=1.0),
                   keldrim.Loading(keldrim.Case.Buckling)], PLATE)),
]


@pytest.mark.parametrize("value", [v[1] for v in VALUES], ids=[v[0] for v in VALUES])
@pytest.mark.parametrize("how", [
    lambda v: pickle.loads(pickle.dumps(v)),
    lambda v: pickle.loads(pickle.dumps(v, protocol=2)),
    copy.copy,
    copy.deepcopy,
], ids=["pickle", "pickle protocol 2", "copy", "deepcopy"])
def test_a_value_comes_back_bit_for_bit(value, how):
    again = how(value)
    assert type(again) is type(value)
    assert state(again) == state(value)
    assert repr(again) == repr(value)


def test_a_copy_is_a_value_of_its_own():
    material = copy.copy(T300)
    material.E11 = 1.0
    assert T300.E11 == np.float32(181e9)


def test_a_pickle_of_another_layout_is_refused():
    with pytest.raises(ValueError, match="is none that this module made"):
        keldrim.Plate.__new__(keldrim.Plate).__setstate__(b"\0" * 3)


def solve_buckling(laminate):
    return keldrim.solve(laminate, PLATE, keldrim.Loading(keldrim.Case.Buckling))


def test_a_process_pool_takes_laminates_and_gives_back_solutions():
    laminates = [keldrim.analyse_laminate(keldrim.symmetric_layup([T300], [(1, a), (1, -a)]))
                 for a in (0.0, 30.0, 45.0)]
    with ProcessPoolExecutor(max_workers=2) as pool:
        solutions = list(pool.map(solve_buckling, laminates))
    for laminate, solution in zip(laminates, solutions):
        assert state(solution) == state(solve_buckling(laminate))
