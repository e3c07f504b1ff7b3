"""Ply strains and stresses, failure criteria and first-ply failure from Python:
the names, shapes and types the module promises, its refusals, the sweep
against one-at-a-time calls bit for bit, and a few values worked by hand.
(The library's own tests, tests/library/failure_test.cpp, check the mechanics in
depth; these check what the binding adds.)
"""
import pathlib

import numpy as np
import pytest

import keldrim

T300 = keldrim.materials.T300_5208
H = T300.thickness


def laminate(half, material=T300):
    return keldrim.analyse_laminate(
        keldrim.symmetric_layup([material], [keldrim.Ply(1, a) for a in half]))


def single_ply(angle, material=T300):
    return keldrim.analyse_laminate(keldrim.Layup([material], [keldrim.Ply(1, angle)]))


def test_response_tables_have_the_promised_shapes_and_type():
    r = keldrim.ply_response(laminate([0, 45, -45, 90]), (1e5, -2e4, 3e3), (1.0, -2.0, 0.5),
                             delta_T=-80.0)
    for name in ("strain_plate", "strain_ply", "stress_plate", "stress_ply"):
        table = getattr(r, name)
        assert table.shape == (8, 3, 3), name
        assert table.dtype == np.float64, name
    assert r.midplane_strain.shape == (3,) and r.curvature.shape == (3,)
    for criterion in keldrim.CRITERIA:
        assert r.index(criterion).shape == (8, 3)
        assert r.strength_ratio(criterion).shape == (8, 3)
        assert np.array(r.mode(criterion)).shape == (8, 3)
    with pytest.raises(ValueError, match="no criterion named"):
        r.index("von_mises")


def test_unidirectional_ply_along_its_fibres():
    # One 0 ply under Nxx: sigma1 = Nxx / h, eps2 = -nu12 sigma1 / E11
    # (Hooke's law of the orthotropic ply); the library's [abd] is single
    # precision, hence the tolerance.
    r = keldrim.ply_response(single_ply(0), (1e5, 0, 0), (0, 0, 0))
    s1 = 1e5 / H
    np.testing.assert_allclose(r.stress_ply[0, :, 0], s1, rtol=2e-6)
    np.testing.assert_allclose(r.strain_ply[0, :, 1], -T300.NU12 * s1 / T300.E11, rtol=2e-6)


def test_index_at_a_hand_worked_state():
    # sigma = (750, 20, 34) MPa in a 0 ply of T300/5208 (Xt = Xc = 1500, Yt = 40,
    # S = 68 MPa): maximum stress 0.5; Tsai-Hill 0.25 - 750 x 20 / 1500^2 + 0.25 + 0.25.
    r = keldrim.ply_response(single_ply(0), (750e6 * H, 20e6 * H, 34e6 * H), (0, 0, 0))
    np.testing.assert_allclose(r.index("max_stress"), 0.5, atol=1e-6)
    np.testing.assert_allclose(r.index("tsai_hill"), 0.75 - 750 * 20 / 1500**2, atol=1e-6)


def test_first_ply_failure_reproduces_failure_at_its_factor():
    lam = laminate([0, 30, 90])
    N, M, dT = (5e4, -1e4, 2e3), (3.0, -1.0, 0.5), -120.0
    result = keldrim.first_ply_failure(lam, N, M, dT)
    assert tuple(result) == keldrim.CRITERIA
    for criterion, f in result.items():
        assert 0 < f.factor < np.inf
        assert f.position in keldrim.POSITIONS and f.mode in keldrim.FAILURE_MODES
        np.testing.assert_array_equal(f.N, f.factor * np.array(N))
        at = keldrim.ply_response(lam, f.N, f.M, dT)
        index = at.index(criterion)
        assert index[f.ply - 1, keldrim.POSITIONS.index(f.position)] == pytest.approx(1, abs=1e-9)
        assert index.max() == pytest.approx(1, abs=1e-9), criterion
    # F12* is a parameter of Tsai-Wu alone.
    other = keldrim.first_ply_failure(lam, N, M, dT, f12_star=0.0)
    assert other["tsai_wu"].factor != result["tsai_wu"].factor
    assert other["max_stress"].factor == result["max_stress"].factor


def test_material_without_strengths_is_named():
    bare = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
    assert bare.strengths is None
    lam = keldrim.analyse_laminate(keldrim.symmetric_layup(
        [T300, bare], [keldrim.Ply(1, 0), keldrim.Ply(2, 90)]))
    with pytest.raises(keldrim.InputError, match="^material 2: "):
        keldrim.first_ply_failure(lam, (1e4, 0, 0), (0, 0, 0))
    with pytest.raises(keldrim.InputError, match="^material 2: "):
        keldrim.ply_response(lam, (1e4, 0, 0), (0, 0, 0)).index("hashin")
    with pytest.raises(ValueError, match="N must hold 3 values"):
        keldrim.first_ply_failure(lam, (1e4, 0), (0, 0, 0))


def test_strengths_keyword_and_attribute():
    s = keldrim.Strengths(1500e6, 1200e6, 40e6, 200e6, 70e6)
    m = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125, strengths=s)
    assert (m.strengths.Xc, m.strengths.ST) == (1200e6, 0.0)
    again = eval(repr(m), vars(keldrim))  # the repr reads back as the same material
    assert repr(again) == repr(m) and again.strengths.Yc == 200e6
    m.strengths = None
    assert "strengths" not in repr(m)


def test_sweep_is_bit_for_bit_the_one_at_a_time_call():
    rng = np.random.default_rng(28)
    angles = rng.choice(np.array([0, 90, 45, -45, 30, -60, 15.5], dtype=np.float32),
                        size=(37, 6))
    glass = keldrim.materials.E_glass_epoxy
    stacks = keldrim.Stacks([T300, glass], angles, ply_materials=np.array([1, 2, 1, 2, 2, 1]))
    N, M, dT = (8e4, -3e4, 1e4), (2.0, 1.0, -0.5), 60.0
    swept = keldrim.sweep_first_ply_failure(stacks, N, M, dT, f12_star=-0.3, threads=2)
    for i in range(len(stacks)):
        one = keldrim.first_ply_failure(keldrim.analyse_laminate(stacks.layup(i)), N, M, dT,
                                        f12_star=-0.3)
        for criterion, f in one.items():
            s = swept[criterion]
            assert s["factor"][i].tobytes() == np.float64(f.factor).tobytes()
            assert s["ply"][i] == f.ply
            assert keldrim.POSITIONS[s["position"][i]] == f.position
            assert keldrim.FAILURE_MODES[s["mode"][i]] == f.mode
            assert s["N"][i].tobytes() == f.N.tobytes()
            assert s["M"][i].tobytes() == f.M.tobytes()


def test_material_library():
    assert keldrim.materials.NAMES == ("T300_5208", "AS4_3501_6", "E_glass_epoxy",
                                       "Kevlar49_epoxy")
    for name in keldrim.materials.NAMES:
        m = getattr(keldrim.materials, name)
        assert m.strengths is not None and m.strengths.Yt > 0
        assert repr(keldrim.materials.by_name(name)) == repr(m)
    # Tsai and Hahn's T300/5208, as the library's source comment names it.
    assert (T300.E11, T300.strengths.Yc) == (np.float32(181e9), 246e6)
    with pytest.raises(keldrim.InputError, match="no material named"):
        keldrim.materials.by_name("steel")


def test_plate_moments_and_the_point_load():
    lam = laminate([0, 90, 0])
    plate = keldrim.Plate(0.5, 0.25)
    point = keldrim.Loading(keldrim.Case.PointLoad, series_size=12, transverse=100.0)
    with pytest.raises(keldrim.InputError, match="unbounded"):
        keldrim.plate_moments(lam, plate, point, 0.25, 0.125)
    m = keldrim.plate_moments(lam, plate, point, 0.1, 0.05)
    assert m.moments.shape == (12, 3) and m.moments.dtype == np.float64
    r = keldrim.plate_ply_response(lam, plate, point, 0.1, 0.05)
    np.testing.assert_array_equal(r.M, m.moments[-1])
    f = keldrim.plate_first_ply_failure(lam, plate, point, 0.1, 0.05)
    np.testing.assert_allclose(f["tsai_wu"].M, f["tsai_wu"].factor * m.moments[-1], rtol=1e-15)


def test_pprops_files_hold_the_library_materials():
    # examples/materials/<name>/PPROPS, saved by the program itself: one
    # material, E11 E22 NU12 G12 ALP11 / ALP22 thickness, to the program's
    # seven digits.
    root = pathlib.Path(__file__).resolve().parents[2] / "examples" / "materials"
    for name in keldrim.materials.NAMES:
        values = (root / name / "PPROPS").read_text().split()
        assert values[0] == "1"
        m = getattr(keldrim.materials, name)
        want = [m.E11, m.E22, m.NU12, m.G12, m.ALP11, m.ALP22, m.thickness]
        np.testing.assert_allclose([float(v) for v in values[1:]], want, rtol=1e-6)
