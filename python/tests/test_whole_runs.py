"""The module against the program, case by case: every whole-run case that ends
with a report is run through the program's own dialogue (keldrim_run_state);
its inputs, taken from the run's record, go through the module, and every
value the report prints from ([Q], [QBAR], the ply coordinates, [ABD], [abd],
the expansion coefficients and the case's result) must have the record's bits,
and every number text of the module's description of the result must stand in
the case's expected report (expected/files/answer.txt), the convergence table's
in its order. Cases whose run ends before the report (status 1) have no
results to compare.
"""
import os
import pathlib

import numpy as np
import pytest

import keldrim
from runs import bits_array, case_folders, case_id, expected_status, run_record, same_bits

REPORTED = [f for f in case_folders() if expected_status(f) == 0]

# The dialogue's buckling sub-menu answer: 1 and 2 as they are, any other
# taken as the third (loads growing in ratio).
GROWTH = {1: keldrim.Growth.Nxx, 2: keldrim.Growth.Nyy}


def inputs(record):
    """The run's inputs as the module's values."""
    materials = [keldrim.Material(*row) for row in record.materials()]
    plies = [keldrim.Ply(number, angle) for number, angle in record.plies()]
    a, b = record.floats("plate")
    slots = record.floats("loads")  # Nxx, Nyy (or k), three unused slots, the transverse load
    loading = keldrim.Loading(
        kind=keldrim.Case(record.kind),
        growth=GROWTH.get(record.option, keldrim.Growth.BothInRatio),
        series_size=record.max_terms,
        Nxx=slots[0], Nyy=slots[1], ratio_k=slots[1], transverse=slots[5],
        temperatures=keldrim.Temperatures(*record.floats("temperatures")))
    return keldrim.Layup(materials, plies), keldrim.Plate(a, b), loading


def expected_result(record, loading):
    """What the report prints of the case's result, from the record."""
    kind = keldrim.Case(record.kind)
    deflection = record.floats("deflection")
    buckling = record.lines["buckling"]
    if kind in (keldrim.Case.SinusoidalS1, keldrim.Case.SinusoidalS4,
                keldrim.Case.SinusoidalS2S1):
        return {"deflection": deflection[:1]}
    if kind in (keldrim.Case.UniformPressure, keldrim.Case.PatchLoad, keldrim.Case.PointLoad):
        return {"deflection": deflection[:record.max_terms]}
    # Where the program's search found no mode (mode 0, 0) it prints its
    # starting value, +-1.0E30; the module gives None there (NaN in arrays).
    if kind == keldrim.Case.Buckling:
        loads = bits_array([buckling[0], buckling[3]])
        modes = [int(w) for w in (buckling[1], buckling[2], buckling[4], buckling[5])]
        return {"loads": np.where(np.array(modes[0::2]) == 0, np.float32(np.nan), loads),
                "modes": modes}
    modes = [int(w) for w in buckling[1:3]]
    temperature = record.floats("temperature")
    return {"temperature": temperature if modes[0] else np.full(1, np.nan, np.float32),
            "modes": modes}


def value(critical, attribute):
    """A critical load's Nxx or Nyy, NaN where the module says there is none."""
    return np.float32(np.nan) if critical is None else getattr(critical, attribute)


def modes(*criticals):
    return [w for c in criticals for w in ((0, 0) if c is None else (c.m, c.n))]


def result_of(solution, loading):
    """The same quantities from a module Solution."""
    kind = solution.kind
    if kind == keldrim.Case.Buckling:
        c1, c2 = solution.buckling.critical1, solution.buckling.critical2
        first = value(c1, "Nyy" if loading.growth == keldrim.Growth.Nyy else "Nxx")
        return {"loads": np.array([first, value(c2, "Nxx")], dtype=np.float32),
                "modes": modes(c1, c2)}
    if kind == keldrim.Case.ThermalBuckling:
        t = solution.thermal
        temperature = np.nan if t.critical_temperature is None else t.critical_temperature
        return {"temperature": np.array([temperature], dtype=np.float32),
                "modes": [t.m, t.n]}
    return {"deflection": solution.centre_deflection}


def assert_same_result(actual, expected, what):
    assert actual.keys() == expected.keys(), what
    for key, value in expected.items():
        if key == "modes":
            assert actual[key] == value, f"{what}: {key}"
        else:
            assert same_bits(actual[key], value), f"{what}: {key} {actual[key]} != {value}"


def direct_solution(laminate, plate, loading):
    """The case through its own function rather than solve(), as a Solution-like result."""
    Case = keldrim.Case
    kind = loading.kind
    t = loading.temperatures
    if kind == Case.SinusoidalS1:
        d = keldrim.sinusoidal_s1(laminate, plate, loading.transverse, t, checks=False)
        return {"deflection": np.array([d.centre_deflection], dtype=np.float32)}, d.orthotropy
    if kind == Case.SinusoidalS4:
        d = keldrim.sinusoidal_s4(laminate, plate, loading.transverse, loading.Nxx, loading.Nyy,
                                  checks=False)
        return {"deflection": np.array([d.centre_deflection], dtype=np.float32)}, d.orthotropy
    if kind == Case.SinusoidalS2S1:
        d = keldrim.sinusoidal_s2s1(laminate, plate, loading.transverse, loading.Nxx, t,
                                    checks=False)
        return {"deflection": np.array([d.centre_deflection], dtype=np.float32)}, d.orthotropy
    if kind in (Case.UniformPressure, Case.PatchLoad, Case.PointLoad):
        c = keldrim.navier_series(laminate, plate, kind, loading.transverse,
                                  series_size=loading.series_size, Nxx=loading.Nxx,
                                  Nyy=loading.Nyy, checks=False)
        return {"deflection": c.centre_deflection}, c.orthotropy
    if kind == Case.Buckling:
        b = keldrim.buckling(laminate, plate, loading.growth, checks=False,
                             held_Nxx=loading.Nxx, held_Nyy=loading.Nyy, ratio_k=loading.ratio_k)
        c1, c2 = b.critical1, b.critical2
        first = value(c1, "Nyy" if loading.growth == keldrim.Growth.Nyy else "Nxx")
        return ({"loads": np.array([first, value(c2, "Nxx")], dtype=np.float32),
                 "modes": modes(c1, c2)}, b.orthotropy)
    th = keldrim.thermal_buckling(laminate, plate, t.assembly, checks=False)
    temperature = np.nan if th.critical_temperature is None else th.critical_temperature
    return ({"temperature": np.array([temperature], dtype=np.float32),
             "modes": [th.m, th.n]}, th.orthotropy)


@pytest.fixture(scope="module")
def records():
    return {case_id(f): run_record(f) for f in REPORTED}


@pytest.mark.parametrize("root", [r for r in os.environ.get("KELDRIM_CASES", "").split(":") if r])
def test_each_case_folder_is_there_or_said_missing(root):
    # The shared cases lie beside the project's clone when there is one; a
    # clone of its own runs without them, and says so.
    if not pathlib.Path(root).is_dir():
        pytest.skip(f"no {root} beside this clone: its cases are not run")


def test_there_are_cases_with_reports():
    # The project's own cases are always there; without them nothing below runs.
    assert REPORTED, "no whole-run cases found through KELDRIM_CASES"


@pytest.mark.parametrize("folder", REPORTED, ids=case_id)
def test_laminate_and_result_have_the_programs_bits(folder, records):
    record = records[case_id(folder)]
    assert record.status == 0
    layup, plate, loading = inputs(record)
    laminate = keldrim.analyse_laminate(layup, checks=False)

    assert same_bits(laminate.Q, np.array(record.rows("Q")).reshape(-1, 3, 3))
    assert same_bits(laminate.QBAR, np.array(record.rows("QBAR")).reshape(-1, 3, 3))
    assert same_bits(laminate.z, record.floats("plyZ"))
    assert same_bits(laminate.ABD, record.floats("ABD").reshape(6, 6))
    assert same_bits(laminate.abd, record.floats("abd").reshape(6, 6))
    assert same_bits(np.array([laminate.alpha_x, laminate.alpha_y], dtype=np.float32),
                     record.floats("alpha"))

    expected = expected_result(record, loading)
    solution = keldrim.solve(laminate, plate, loading, checks=False)
    assert_same_result(result_of(solution, loading), expected, "solve")
    direct, orthotropy = direct_solution(laminate, plate, loading)
    assert_same_result(direct, expected, "the case's own function")
    assert repr(orthotropy) == repr(solution.orthotropy)


@pytest.mark.parametrize("folder", REPORTED, ids=case_id)
def test_described_numbers_are_the_reports_texts(folder, records):
    layup, plate, loading = inputs(records[case_id(folder)])
    laminate = keldrim.analyse_laminate(layup, checks=False)
    solution = keldrim.solve(laminate, plate, loading, checks=False)
    described = keldrim.describe(laminate, plate, loading, solution)
    report = (folder / "expected" / "files" / "answer.txt").read_text(encoding="latin-1")

    texts = [r["text"] for r in described["results"]]
    texts += [mode["load"]["text"] for mode in described["modes"]]
    texts += [load["text"] for load in described["case"]["loads"]]
    assert texts, "a described result has numbers"
    for text in texts:
        assert text in report, text
    at = 0
    for row in described["series"]:
        found = report.find(" " + row["deflection"]["text"], at)
        assert found >= 0, (row, report[at:at + 200])
        at = found + 1


def test_one_sweep_over_every_case_gives_the_same_bits(records):
    """All reported cases at once through sweep_solve: a list of layups, one
    plate and one loading per problem, on two threads."""
    cases = [inputs(records[case_id(f)]) for f in REPORTED]
    sweep = keldrim.sweep_solve(keldrim.Stacks.of_layups([c[0] for c in cases]),
                                [c[2] for c in cases],
                                a=np.array([c[1].a for c in cases], dtype=np.float32),
                                b=np.array([c[1].b for c in cases], dtype=np.float32),
                                threads=2, checks=False)
    for i, folder in enumerate(REPORTED):
        record = records[case_id(folder)]
        loading = cases[i][2]
        expected = expected_result(record, loading)
        kind = keldrim.Case(int(sweep.kind[i]))
        if "deflection" in expected:
            n = len(expected["deflection"])
            actual = {"deflection": sweep.centre_deflection[i, :n]}
        elif kind == keldrim.Case.Buckling:
            column = 1 if loading.growth == keldrim.Growth.Nyy else 0
            first = sweep.critical_Nyy[i, 0] if column else sweep.critical_Nxx[i, 0]
            actual = {"loads": np.array([first, sweep.critical_Nxx[i, 1]], dtype=np.float32),
                      "modes": [int(v) for v in sweep.mode[i].ravel()]}
        else:
            actual = {"temperature": sweep.critical_temperature[i:i + 1],
                      "modes": [int(v) for v in sweep.thermal_mode[i]]}
        assert_same_result(actual, expected, case_id(folder))
