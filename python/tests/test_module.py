"""The module's own conversions: float32 arrays of the documented shapes, reprs
that read back as the same values, type stubs that match what the module
holds, and the documented conventions (ply 1 at the bottom, the sign of an
angle) seen through the module.
"""
import ast
import math
import pathlib
import re

import numpy as np
import pytest

import keldrim

T300 = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
GLASS = keldrim.Material(38.6e9, 8.27e9, 0.26, 4.14e9, 8.6e-6, 22.1e-6, 0.000125)


def test_arrays_are_float32_of_the_documented_shapes():
    layup = keldrim.symmetric_layup([T300, GLASS], [(1, 0.0), (2, 45.0), (1, -45.0)])
    laminate = keldrim.analyse_laminate(layup)
    plate = keldrim.Plate(0.5, 0.25)
    series = keldrim.navier_series(laminate, plate, keldrim.Case.PointLoad, 10.0,
                                   series_size=7)
    solution = keldrim.solve(laminate, plate,
                             keldrim.Loading(keldrim.Case.UniformPressure, series_size=3,
                                             transverse=100.0))
    shapes = [
        (laminate.Q, (2, 3, 3)),
        (laminate.QBAR, (6, 3, 3)),
        (laminate.ply_alpha, (6, 3)),
        (laminate.z, (7,)),
        (laminate.ABD, (6, 6)),
        (laminate.abd, (6, 6)),
        (laminate.thermal_resultants, (6,)),
        (series.centre_deflection, (7,)),
        (solution.centre_deflection, (3,)),
    ]
    for array, shape in shapes:
        assert array.dtype == np.float32
        assert array.shape == shape
    # Each access is a copy: changing it leaves the laminate as it was.
    laminate.ABD[0, 0] = -1.0
    assert laminate.ABD[0, 0] > 0


# Values whose shortest text needs every digit, and special values.
REPR_CASES = [
    keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125),
    keldrim.Material(0.1, 1 / 3, -0.0, 16777217.0, 1e-45, 3.4028235e38, 1.17549435e-38),
    keldrim.Ply(3, -89.99),
    keldrim.Plate(0.3, 1e7),
    keldrim.Temperatures(-40.5, 1 / 7, 2e-5),
]
FIELDS = {
    "Material": ["E11", "E22", "NU12", "G12", "ALP11", "ALP22", "thickness"],
    "Ply": ["material", "angle"],
    "Plate": ["a", "b"],
    "Temperatures": ["stress_free", "assembly", "service"],
}


@pytest.mark.parametrize("value", REPR_CASES, ids=lambda v: type(v).__name__)
def test_repr_reads_back_as_the_same_bits(value):
    again = eval(repr(value), vars(keldrim))
    for field in FIELDS[type(value).__name__]:
        before, after = getattr(value, field), getattr(again, field)
        assert np.float32(before).view(np.uint32) == np.float32(after).view(np.uint32), field


def test_repr_of_results_names_their_values():
    laminate = keldrim.analyse_laminate(
        keldrim.symmetric_layup([T300], [(1, 45.0), (1, -45.0)]))
    text = repr(keldrim.buckling(laminate, keldrim.Plate(0.5, 0.5), keldrim.Growth.Nxx))
    assert text.startswith("Buckling(critical1=CriticalLoad(Nxx=-")
    assert "angle_warning=True" in text


def stub_names():
    stub = pathlib.Path(keldrim.__file__).with_name("__init__.pyi")
    tree = ast.parse(stub.read_text())
    names = set()
    for node in tree.body:
        if isinstance(node, (ast.ClassDef, ast.FunctionDef)):
            names.add(node.name)
        elif isinstance(node, ast.AnnAssign):
            names.add(node.target.id)
    return names, tree


def test_stubs_name_everything_the_module_holds():
    names, _ = stub_names()
    names = {n for n in names if not n.startswith("_")}
    public = {n for n in dir(keldrim._keldrim) if not n.startswith("_")}
    assert public - names == set(), "in the module, missing from the stubs"
    assert names - public == set(), "in the stubs, not in the module"


def test_stub_signatures_match_the_module():
    """The keyword names each function of the stubs takes are those the module
    takes (pybind11 lists them in the first line of each docstring)."""
    _, tree = stub_names()
    for node in tree.body:
        if not isinstance(node, ast.FunctionDef):
            continue
        signature = getattr(keldrim, node.name).__doc__.splitlines()[0]
        arguments = [a.arg for a in node.args.args + node.args.kwonlyargs]
        listed = [part.split(":")[0].strip().lstrip("*")
                  for part in top_level_parts(signature[signature.index("(") + 1:
                                                        signature.rindex(") ->")])
                  if part.strip() and part.strip() != "*"]
        assert arguments == listed, node.name


def top_level_parts(text):
    """text split at the commas outside brackets (a default (0.0, 0.0, 0.0) or a
    type Tuple[float, float] stays whole)."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        depth += c in "([{"
        depth -= c in ")]}"
        if c == "," and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    return parts + [text[start:]]


def test_docstrings_are_there():
    for name in dir(keldrim._keldrim):
        if name.startswith("_") or name.isupper() or name == "InputError":
            continue
        assert getattr(keldrim, name).__doc__, name


def test_ply_1_is_the_bottom_ply():
    """[0/90] with the 0 ply at the bottom (z < 0): B11 = (Q22 - Q11) h^2 / 8,
    negative when Q11 > Q22 (classical lamination theory, B = sum of
    QBAR (z_k^2 - z_k-1^2) / 2, worked by hand for two plies of thickness h/2)."""
    laminate = keldrim.analyse_laminate(keldrim.Layup([T300], [(1, 0.0), (1, 90.0)]))
    Q = laminate.Q[0].astype(np.float64)
    h = float(laminate.total_thickness)
    assert laminate.z[0] == pytest.approx(-h / 2)
    assert laminate.ABD[0, 3] == pytest.approx((Q[1, 1] - Q[0, 0]) * h * h / 8, rel=1e-5)
    assert laminate.ABD[0, 3] < 0


def test_a_positive_angle_turns_from_x_towards_y():
    """QBAR16 = (Q11 - Q12 - 2 Q66) m^3 n + (Q12 - Q22 + 2 Q66) m n^3 with
    m = cos 45, n = sin 45: (Q11 - Q22) / 4, positive for a +45 ply."""
    laminate = keldrim.analyse_laminate(keldrim.Layup([T300], [(1, 45.0), (1, -45.0)]))
    Q = laminate.Q[0].astype(np.float64)
    assert laminate.QBAR[0, 0, 2] == pytest.approx((Q[0, 0] - Q[1, 1]) / 4, rel=1e-5)
    assert laminate.QBAR[1, 0, 2] == pytest.approx(-(Q[0, 0] - Q[1, 1]) / 4, rel=1e-5)


def test_every_result_carries_the_orthotropy_measure():
    laminate = keldrim.analyse_laminate(
        keldrim.symmetric_layup([T300], [(1, 45.0), (1, -45.0)]))
    expected = keldrim.special_orthotropy(laminate)
    plate = keldrim.Plate(0.5, 0.5)
    results = [
        keldrim.sinusoidal_s4(laminate, plate, 1.0),
        keldrim.navier_series(laminate, plate, keldrim.Case.UniformPressure, 1.0,
                              series_size=2),
        keldrim.buckling(laminate, plate, keldrim.Growth.Nxx),
        keldrim.thermal_buckling(laminate, plate, 20.0),
        keldrim.solve(laminate, plate, keldrim.Loading(keldrim.Case.Buckling)),
    ]
    assert expected.angle_warning and expected.d16_over_d11 > 0.1
    for result in results:
        assert repr(result.orthotropy) == repr(expected), type(result).__name__
    assert math.isfinite(expected.d26_over_d22)


def test_version_is_the_projects():
    """keldrim.__version__ is the version the top CMakeLists.txt gives project()."""
    top = pathlib.Path(__file__).resolve().parents[2] / "CMakeLists.txt"
    found = re.search(r"project\(\s*keldrim\s+VERSION\s+([0-9.]+)", top.read_text())
    assert keldrim.__version__ == found.group(1)


def test_every_public_name_says_what_it_is():
    """help() shows something for each name: every public class and function of
    the module, and each method and property of its classes, has a docstring."""
    undocumented = []
    for name in dir(keldrim._keldrim):
        if name.startswith("_"):
            continue
        thing = getattr(keldrim._keldrim, name)
        if not (callable(thing) or isinstance(thing, type)):
            continue
        if not (thing.__doc__ or "").strip():
            undocumented.append(name)
    assert undocumented == []


@pytest.mark.parametrize("value", [0, 9, -1])
def test_a_case_outside_the_list_is_refused(value):
    with pytest.raises(ValueError, match="a case is numbered 1 to 8"):
        keldrim.Case(value)
    assert keldrim.Case(8) == keldrim.Case.PointLoad


def test_a_ply_may_be_a_list():
    t300 = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
    as_lists = keldrim.symmetric_layup([t300], [[1, 0], [1, 90.0]])
    as_tuples = keldrim.symmetric_layup([t300], [(1, 0), (1, 90.0)])
    assert [(p.material, p.angle) for p in as_lists.plies] == \
        [(p.material, p.angle) for p in as_tuples.plies]
    with pytest.raises(TypeError):
        keldrim.Ply([1.5, 0])  # a material number is whole


def test_a_wrong_keyword_names_the_expected_ones():
    t300 = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
    laminate = keldrim.analyse_laminate(keldrim.symmetric_layup([t300], [(1, 0)]))
    with pytest.raises(TypeError) as raised:
        keldrim.buckling(laminate, keldrim.Plate(0.5, 0.25), keldrim.Growth.Nxx, hold=0.0)
    assert "held_Nyy" in str(raised.value) and "hold=0.0" in str(raised.value)


def test_buckling_takes_each_growths_own_load():
    """Each growth reads its own keyword; the one positional held of earlier
    versions still works, with a DeprecationWarning, and gives the same bits."""
    t300 = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
    laminate = keldrim.analyse_laminate(keldrim.symmetric_layup([t300], [(1, 0), (1, 90)]))
    plate = keldrim.Plate(0.5, 0.25)
    cases = [(keldrim.Growth.Nxx, "held_Nyy", -20.0), (keldrim.Growth.Nyy, "held_Nxx", -20.0),
             (keldrim.Growth.BothInRatio, "ratio_k", -0.5)]
    for growth, keyword, value in cases:
        new = keldrim.buckling(laminate, plate, growth, **{keyword: value})
        with pytest.warns(DeprecationWarning, match=keyword):
            old = keldrim.buckling(laminate, plate, growth, value)
        assert (new.critical1.Nxx, new.critical1.Nyy) == (old.critical1.Nxx, old.critical1.Nyy)
        others = [k for _, k, _ in cases if k != keyword]
        for other in others:
            with pytest.raises(ValueError, match="is not read when"):
                keldrim.buckling(laminate, plate, growth, **{other: 1.0})
        # Unchecked, a load the growth does not read is ignored.
        ignored = keldrim.buckling(laminate, plate, growth, checks=False,
                                   **{keyword: value}, **{other: 1.0 for other in others})
        assert ignored.critical1.Nxx == new.critical1.Nxx
    with pytest.raises(TypeError, match="not held beside them"):
        keldrim.buckling(laminate, plate, keldrim.Growth.Nxx, 0.0, held_Nyy=0.0)


def test_counts_in_reprs_are_singular_for_one():
    t300 = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
    one = keldrim.analyse_laminate(keldrim.Layup([t300], [(1, 0)]))
    assert repr(one).startswith("<Laminate of 1 ply, 1 material, h=0.000125")


def test_missing_values_are_none_never_stand_ins():
    """Growth.Nxx has no critical2; a ratio k >= 0 has no tensile critical1; no
    mode buckles a plate with no expansion as the temperature changes."""
    t300 = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
    inert = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.0, 0.0, 0.000125)
    plate = keldrim.Plate(0.5, 0.25)
    laminate = keldrim.analyse_laminate(keldrim.symmetric_layup([t300], [(1, 0), (1, 90)]))
    assert keldrim.buckling(laminate, plate, keldrim.Growth.Nxx).critical2 is None
    ratio = keldrim.buckling(laminate, plate, keldrim.Growth.BothInRatio, ratio_k=0.5)
    assert ratio.critical1 is None and ratio.critical2.Nxx < 0
    cold = keldrim.analyse_laminate(keldrim.symmetric_layup([inert], [(1, 0)]))
    assert keldrim.thermal_buckling(cold, plate, 20.0).critical_temperature is None
    sweep = keldrim.sweep_solve(keldrim.Stacks([t300], np.array([[0.0, 90.0]], np.float32)),
                                keldrim.Loading(keldrim.Case.Buckling), plate)
    assert np.isnan(sweep.critical_Nxx[0, 1]) and not np.isnan(sweep.critical_Nxx[0, 0])
    assert np.isnan(sweep.critical_temperature[0])


def test_caveats_come_with_the_results():
    """The README's plate buckles under Nxx alone at -2982.35 N/m (mode [2, 1]):
    Nxx held beyond that while Nyy grows is said, and so is a deflection under it."""
    t300 = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
    laminate = keldrim.analyse_laminate(
        keldrim.symmetric_layup([t300], [(1, 0), (1, 90), (1, 0), (1, 90)]))
    plate = keldrim.Plate(0.5, 0.25)
    held = keldrim.buckling(laminate, plate, keldrim.Growth.Nyy, held_Nxx=-3000.0)
    assert held.caveats.held_load_buckles and bool(held.caveats)
    assert (held.caveats.held_alone.m, held.caveats.held_alone.n) == (2, 1)
    past = keldrim.sinusoidal_s4(laminate, plate, 100.0, -3000.0, 0.0)
    assert past.caveats.past_buckling and past.caveats.past_buckling_mode.m == 2
    assert not keldrim.sinusoidal_s4(laminate, plate, 100.0, -2900.0, 0.0).caveats
    strip = keldrim.buckling(laminate, keldrim.Plate(20, 0.2), keldrim.Growth.Nxx)
    assert strip.caveats.mode_at_search_edge and strip.critical1.m == 50
    longer = keldrim.buckling(laminate, keldrim.Plate(20, 0.2), keldrim.Growth.Nxx,
                              extend=True)
    assert not longer.caveats.mode_at_search_edge and longer.critical1.Nxx > strip.critical1.Nxx
