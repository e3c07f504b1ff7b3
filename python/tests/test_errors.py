"""Inputs the library refuses raise ValueError (keldrim.InputError) with the
library's own message, which names the input; the module's own argument
errors raise ValueError too. The expected messages are the library's wording
(include/keldrim and its checks), quoted whole.
"""
import math

import numpy as np
import pytest

import keldrim

GOOD = dict(E11=181e9, E22=10.3e9, NU12=0.28, G12=7.17e9, ALP11=0.02e-6, ALP22=22.5e-6,
            thickness=0.000125)


def material(**changes):
    return keldrim.Material(**{**GOOD, **changes})


def laminate():
    return keldrim.analyse_laminate(keldrim.symmetric_layup([material()], [(1, 0.0), (1, 90.0)]))


PLATE = keldrim.Plate(0.5, 0.25)

# (id, call, the library's message)
LIBRARY_REFUSALS = [
    ("negative E22",
     lambda: keldrim.analyse_laminate(keldrim.Layup([material(E22=-1.0)], [(1, 0.0)])),
     "material 1: E22 must be a finite value greater than zero, not -1"),
    ("zero thickness of the second material",
     lambda: keldrim.analyse_laminate(
         keldrim.Layup([material(), material(thickness=0.0)], [(1, 0.0), (2, 0.0)])),
     "material 2: the ply thickness must be a finite value greater than zero, not 0"),
    ("infinite G12",
     lambda: keldrim.analyse_laminate(keldrim.Layup([material(G12=math.inf)], [(1, 0.0)])),
     "material 1: G12 must be a finite value greater than zero, not inf"),
    ("NU12 at the limit sqrt(E11 / E22)",
     lambda: keldrim.analyse_laminate(
         keldrim.Layup([material(E11=4.0, E22=1.0, NU12=2.0)], [(1, 0.0)])),
     "material 1: NU12 must be less than sqrt(E11 / E22) = 2 in magnitude, not 2"),
    ("angle not a number",
     lambda: keldrim.analyse_laminate(keldrim.Layup([material()], [(1, 0.0), (1, math.nan)])),
     "the angle of ply 2 must be finite, not nan"),
    ("a ply's material number names no material",
     lambda: keldrim.analyse_laminate(keldrim.Layup([material()] * 2, [(3, 0.0)])),
     "the material number of ply 1 must name one of the 2 materials, not 3"),
    ("no material",
     lambda: keldrim.analyse_laminate(keldrim.Layup([], [(1, 0.0)])),
     "the number of materials must be at least 1, not 0"),
    ("six materials",
     lambda: keldrim.analyse_laminate(keldrim.Layup([material()] * 6, [(1, 0.0)])),
     "the number of materials must be at most 5, not 6"),
    ("61 plies",
     lambda: keldrim.analyse_laminate(keldrim.Layup([material()], [(1, 0.0)] * 61)),
     "the number of plies must be at most 60, not 61"),
    ("an empty half",
     lambda: keldrim.symmetric_layup([material()], []),
     "the number of symmetric plies must be at least 1, not 0"),
    ("a half of 31 plies",
     lambda: keldrim.symmetric_layup([material()], [(1, 0.0)] * 31),
     "the number of symmetric plies must be at most 30, not 31"),
    ("zero plate length",
     lambda: keldrim.buckling(laminate(), keldrim.Plate(0.0, 0.25), keldrim.Growth.Nxx),
     "the plate length a must be a finite value greater than zero, not 0"),
    ("negative plate width",
     lambda: keldrim.thermal_buckling(laminate(), keldrim.Plate(0.5, -1.0), 20.0),
     "the plate width b must be a finite value greater than zero, not -1"),
    ("series size 51",
     lambda: keldrim.navier_series(laminate(), PLATE, keldrim.Case.UniformPressure, 1.0,
                                   series_size=51),
     "the series size (the maximum value of m = n) must be from 1 to 50, not 51"),
    ("series size 0 through solve",
     lambda: keldrim.solve(laminate(), PLATE,
                           keldrim.Loading(keldrim.Case.PatchLoad, series_size=0)),
     "the series size (the maximum value of m = n) must be from 1 to 50, not 0"),
    ("held load not finite",
     lambda: keldrim.buckling(laminate(), PLATE, keldrim.Growth.Nyy, held_Nxx=math.inf),
     "Nxx must be finite, not inf"),
    ("sweep: rows of unequal size",
     lambda: keldrim.Stacks([material()], np.zeros((2, 3)), ply_materials=np.ones(2)),
     "a sweep's angles, material numbers and thicknesses must hold 2 rows of 3 plies "
     "(thicknesses: 1 materials per row)"),
    ("sweep: a refused row is named",
     lambda: keldrim.sweep_laminates(
         keldrim.Stacks([material()], np.zeros((3, 2)),
                        thicknesses=np.array([[1e-4], [-1e-4], [1e-4]])), threads=2),
     "laminate 1: material 1: the ply thickness must be a finite value greater than zero, "
     "not -1e-04"),
    ("sweep: the first refused problem is named",
     lambda: keldrim.sweep_solve(
         keldrim.Stacks([material()], np.zeros((4, 2))),
         keldrim.Loading(keldrim.Case.Buckling),
         a=np.array([0.5, 0.5, -1.0, 0.0], dtype=np.float32), b=0.3, threads=4),
     "problem 2: the plate length a must be a finite value greater than zero, not -1"),
    ("sweep: sizes that disagree",
     lambda: keldrim.sweep_solve(keldrim.Stacks([material()], np.zeros((3, 2))),
                                 keldrim.Loading(keldrim.Case.Buckling),
                                 a=np.ones(2), b=np.ones(2)),
     "a sweep's laminates, plates and loadings must each number 1 or 3, not 2"),
]


@pytest.mark.parametrize("call, message", [c[1:] for c in LIBRARY_REFUSALS],
                         ids=[c[0] for c in LIBRARY_REFUSALS])
def test_library_refusals_raise_value_error_with_its_message(call, message):
    with pytest.raises(keldrim.InputError) as raised:
        call()
    assert isinstance(raised.value, ValueError)
    assert str(raised.value) == message


# (id, call, the module's message)
ARGUMENT_ERRORS = [
    ("no thread", lambda: keldrim.sweep_laminates(keldrim.Stacks([material()], np.zeros(2)),
                                                  threads=0),
     "threads must be at least 1, not 0"),
    ("a plate and sizes", lambda: keldrim.sweep_solve(
        keldrim.Stacks([material()], np.zeros(2)), keldrim.Loading(keldrim.Case.Buckling),
        PLATE, a=1.0, b=1.0),
     "give either plate or a and b, not both"),
    ("no plate", lambda: keldrim.sweep_solve(
        keldrim.Stacks([material()], np.zeros(2)), keldrim.Loading(keldrim.Case.Buckling),
        a=1.0),
     "give a plate, or both a and b"),
    ("angles in three dimensions", lambda: keldrim.Stacks([material()], np.zeros((2, 2, 2))),
     "angles must be a 1-D or 2-D array, not 3-D"),
    ("a ply of three values", lambda: keldrim.Ply((1, 0.0, 5.0)),
     "a ply is (material, angle), not (1, 0.0, 5.0)"),
]


@pytest.mark.parametrize("call, message", [c[1:] for c in ARGUMENT_ERRORS],
                         ids=[c[0] for c in ARGUMENT_ERRORS])
def test_argument_errors_raise_value_error(call, message):
    with pytest.raises(ValueError) as raised:
        call()
    assert str(raised.value) == message


def test_unchecked_calls_compute_what_the_checks_refuse():
    """checks=False is the dialogue's way: a negative E22 is computed as given,
    and its result flows on (here into a finite [ABD] with a negative entry)."""
    layup = keldrim.Layup([material(E22=-1e9)], [(1, 0.0), (1, 0.0)])
    with pytest.raises(keldrim.InputError):
        keldrim.analyse_laminate(layup)
    unchecked = keldrim.analyse_laminate(layup, checks=False)
    assert unchecked.ABD[1, 1] < 0
    sweep = keldrim.sweep_laminates(keldrim.Stacks.of_layups([layup]), checks=False)
    assert np.array_equal(sweep.ABD[0].view(np.uint32), unchecked.ABD.view(np.uint32))
