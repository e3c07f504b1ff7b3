"""Sweeps a user can stop and follow, and the inputs they take: Ctrl-C stops a
long sweep at once, progress= reports on one that runs longer than a second, a
refused problem is named, arrays of another shape or kind are refused rather
than cast or reshaped, and no problems in gives none out.
"""
import os
import select
import signal
import subprocess
import sys
import textwrap
import time

import numpy as np
import pytest

import keldrim

# A graphite/epoxy-like material (figures of the kind the dialogue's examples
# type; any positive values would do).
T300 = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
BUCKLING = keldrim.Loading(keldrim.Case.Buckling)
PLATE = keldrim.Plate(0.5, 0.25)

# A sweep of half a minute or more: four million buckling searches (each over
# the modes m, n = 1..50) on two threads (about 80,000 a second each; the thread
# count is fixed so that a machine with many cores does not finish it before
# the signal), in a child process that is sent SIGINT once it is well under way.
LONG_SWEEP = textwrap.dedent("""
    import sys, time
    import numpy as np
    import keldrim
    material = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
    stacks = keldrim.Stacks([material], np.zeros((1, 8), np.float32))
    a = np.linspace(0.2, 2.0, 4_000_000, dtype=np.float32)
    print("started", flush=True)
    try:
        keldrim.sweep_solve(stacks, keldrim.Loading(keldrim.Case.Buckling), a=a, b=0.25,
                            threads=2, progress={progress})
    except KeyboardInterrupt:
        print("interrupted", flush=True)
        sys.exit(0)
    print("ran to its end", flush=True)
""")


# Another binding's sweep, watched all the same: ten thousand Rayleigh-Ritz
# buckling searches on two threads (about 4 ms each), twenty seconds or more.
LONG_RITZ_SWEEP = textwrap.dedent("""
    import sys
    import numpy as np
    import keldrim
    material = keldrim.Material(181e9, 10.3e9, 0.28, 7.17e9, 0.02e-6, 22.5e-6, 0.000125)
    stacks = keldrim.Stacks([material], np.full((10_000, 8), 30.0, np.float32))
    print("started", flush=True)
    try:
        keldrim.sweep_ritz_buckling(stacks, keldrim.Plate(0.5, 0.25), (-1.0, 0.0, 0.0),
                                    threads=2)
    except KeyboardInterrupt:
        print("interrupted", flush=True)
        sys.exit(0)
    print("ran to its end", flush=True)
""")


@pytest.mark.parametrize("script, progress", [
    (LONG_SWEEP, None), (LONG_SWEEP, True), (LONG_RITZ_SWEEP, None)],
    ids=["quiet", "with a bar", "another binding's sweep"])
def test_ctrl_c_stops_a_long_sweep_within_two_seconds(script, progress):
    # (Bytes, not text: the bar's carriage returns are kept as they are.)
    child = subprocess.Popen([sys.executable, "-c", script.format(progress=progress)],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             env=dict(os.environ))
    try:
        assert child.stdout.readline() == b"started\n"
        # Well into the sweep, and past the first second, when a bar is drawn;
        # with a bar, until it shows (a loaded machine may take longer).
        time.sleep(1.5)
        shown = b""
        if progress:
            until = time.monotonic() + 30.0
            while b"keldrim: sweep [" not in shown and time.monotonic() < until:
                if select.select([child.stderr], [], [], 0.1)[0]:
                    shown += os.read(child.stderr.fileno(), 4096)
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        out, err = child.communicate(timeout=30)
        waited = time.monotonic() - sent
        out, err = out.decode(), (shown + err).decode()
    finally:
        child.kill()
        child.wait()
    assert out == "interrupted\n", err
    assert waited < 2.0
    if progress:
        # The bar was drawn, and its line ended when the sweep stopped.
        assert "\rkeldrim: sweep [" in err and "of 4000000)" in err, err
        assert err.endswith("\n")
    else:
        assert err == ""


def test_a_progress_callable_hears_a_long_sweep_and_may_stop_it():
    """progress(done, count) is called once the sweep has run for a second; an
    exception it raises stops the sweep and goes on."""
    class Enough(Exception):
        pass

    calls = []

    def progress(done, count):
        calls.append((done, count))
        raise Enough

    stacks = keldrim.Stacks([T300], np.zeros((1, 8), np.float32))
    # Half a minute or more on two threads, well past the first second.
    a = np.linspace(0.2, 2.0, 4_000_000, dtype=np.float32)
    with pytest.raises(Enough):
        keldrim.sweep_solve(stacks, BUCKLING, a=a, b=0.25, threads=2, progress=progress)
    assert len(calls) == 1
    done, count = calls[0]
    assert count == 4_000_000 and 0 < done < count


def test_a_short_sweep_reports_no_progress(capfd):
    calls = []
    stacks = keldrim.Stacks([T300], np.zeros((10, 4), np.float32))
    keldrim.sweep_solve(stacks, BUCKLING, PLATE, progress=lambda d, c: calls.append((d, c)))
    keldrim.sweep_laminates(stacks, progress=True)
    assert calls == []
    assert capfd.readouterr().err == ""


def test_progress_takes_a_callable_or_a_flag():
    stacks = keldrim.Stacks([T300], np.zeros((2, 4), np.float32))
    with pytest.raises(TypeError, match="progress must be True, False, None or a callable, not 3"):
        keldrim.sweep_laminates(stacks, progress=3)


def test_a_refused_problem_is_named():
    a = np.full(1000, 0.5, np.float32)
    a[0] = -1.0
    with pytest.raises(keldrim.InputError,
                       match="^problem 0: the plate length a must be a finite value greater "
                             "than zero, not -1$"):
        keldrim.sweep_solve(keldrim.Stacks([T300], np.zeros((1, 4))), BUCKLING, a=a, b=0.25,
                            threads=2)


def test_empty_sizes_give_no_problem_rather_than_the_first_size():
    """An empty a beside one b is a sweep of no problems: nothing is read
    from the empty array (which once gave the value for a = 0.7)."""
    sizes = np.array([0.7, 9], np.float32)[:0]
    stacks = keldrim.Stacks([T300], np.zeros((1, 4), np.float32))
    sweep = keldrim.sweep_solve(stacks, BUCKLING, a=sizes, b=0.25)
    assert len(sweep) == 0
    assert sweep.critical_Nxx.shape == (0, 2)


# (id, sweep call): no problems in, empty arrays out, for every sweep.
EMPTY = [
    ("no laminate rows", lambda: keldrim.sweep_laminates(
        keldrim.Stacks([T300], np.zeros((0, 4), np.float32)))),
    ("no layups", lambda: keldrim.sweep_laminates(keldrim.Stacks.of_layups([]))),
    ("no laminate rows to solve", lambda: keldrim.sweep_solve(
        keldrim.Stacks([T300], np.zeros((0, 4), np.float32)), BUCKLING, PLATE)),
    ("no sizes", lambda: keldrim.sweep_solve(
        keldrim.Stacks([T300], np.zeros(4, np.float32)), BUCKLING, a=[], b=[])),
    ("no loadings", lambda: keldrim.sweep_solve(
        keldrim.Stacks([T300], np.zeros(4, np.float32)), [], PLATE)),
]


@pytest.mark.parametrize("call", [c[1] for c in EMPTY], ids=[c[0] for c in EMPTY])
def test_no_problems_in_none_out(call):
    sweep = call()
    assert len(sweep) == 0
    for name in dir(sweep):
        value = getattr(sweep, name)
        if isinstance(value, np.ndarray):
            assert value.shape[0] == 0, name


# (id, call, exception, message): arguments of another kind or shape than the
# docstrings name, refused with the argument, its shape and the shape wanted.
def stacks_of(**given):
    rows = given.pop("rows", 7)
    return keldrim.Stacks([T300, T300], np.zeros((rows, 4)), **given)


REFUSED = [
    ("material numbers with fractions", lambda: stacks_of(ply_materials=[1.0, 2.9, 1.0, 1.0]),
     ValueError, "ply_materials must hold whole numbers from -2147483648 to 2147483647, not 2.9"),
    ("material numbers beyond an int",
     lambda: stacks_of(ply_materials=[1, 2**32 + 2, 1, 1]),
     ValueError,
     "ply_materials must hold whole numbers from -2147483648 to 2147483647, not 4294967298"),
    ("material numbers as text", lambda: stacks_of(ply_materials=["1", "2", "1", "1"]),
     TypeError, "ply_materials must hold real numbers, not <U1"),
    ("material numbers of every row in one row",
     lambda: stacks_of(ply_materials=np.ones(28, np.int64)),
     ValueError, r"ply_materials must have shape (4,) or (7, 4), not (28,)"),
    ("material numbers in three dimensions",
     lambda: stacks_of(ply_materials=np.ones((7, 2, 2), np.int64)),
     ValueError, r"ply_materials must have shape (4,) or (7, 4), not (7, 2, 2)"),
    ("thicknesses as a row", lambda: stacks_of(thicknesses=np.ones((1, 14)) * 1e-4),
     ValueError, r"thicknesses must have shape (7, 2), not (1, 14)"),
    ("thicknesses flat", lambda: stacks_of(thicknesses=np.ones(14) * 1e-4),
     ValueError, r"thicknesses must have shape (7, 2), not (14,)"),
    ("thicknesses transposed", lambda: stacks_of(thicknesses=np.ones((2, 7)) * 1e-4),
     ValueError, r"thicknesses must have shape (7, 2), not (2, 7)"),
    ("complex angles", lambda: keldrim.Stacks([T300], np.zeros((2, 2), complex)),
     TypeError, "angles must hold real numbers, not complex128"),
    ("angles as text", lambda: keldrim.Stacks([T300], [["0", "45"]]),
     TypeError, "angles must hold real numbers, not <U2"),
    ("boolean angles", lambda: keldrim.Stacks([T300], np.zeros((2, 2), bool)),
     TypeError, "angles must hold real numbers, not bool"),
    ("sizes as a table", lambda: keldrim.sweep_solve(
        keldrim.Stacks([T300], np.zeros(4)), BUCKLING, a=np.ones((2, 2)), b=1.0),
     ValueError, r"a must be a number or a 1-D array (of shape (problems,)), not an array of "
                 r"shape (2, 2)"),
    ("sizes of two lengths", lambda: keldrim.sweep_solve(
        keldrim.Stacks([T300], np.zeros(4)), BUCKLING, a=np.ones(3), b=np.ones(2)),
     ValueError, r"a and b must be numbers or 1-D arrays of the same length, not (3,) and (2,)"),
    ("complex sizes", lambda: keldrim.sweep_solve(
        keldrim.Stacks([T300], np.zeros(4)), BUCKLING, a=1 + 1j, b=1.0),
     TypeError, "a must hold real numbers, not complex128"),
]


@pytest.mark.parametrize("call, kind, message", [c[1:] for c in REFUSED],
                         ids=[c[0] for c in REFUSED])
def test_arguments_of_another_kind_or_shape_are_refused(call, kind, message):
    with pytest.raises(kind) as raised:
        call()
    assert str(raised.value) == message


def test_the_shapes_the_docstring_names_are_taken():
    """Whole floats are material numbers too; one numbering for every row, or a
    row each; a 1-D row of angles is one laminate with (1, materials)
    thicknesses."""
    for numbers in ([1, 2, 2, 1], np.array([1.0, 2.0, 2.0, 1.0]),
                    np.tile(np.array([1, 2, 2, 1], np.uint8), (7, 1))):
        stacks = stacks_of(ply_materials=numbers)
        assert [p.material for p in stacks.layup(6).plies[:4]] == [1, 2, 2, 1]
    one = keldrim.Stacks([T300], [0, 45], thicknesses=[[2e-4]])
    assert one.layup(0).materials[0].thickness == np.float32(2e-4)


# (id, call, message): a whole number in a refusal is printed whole, every
# digit, not as a float ("2.14748365e+09" once).
WHOLE_NUMBERS = [
    ("the largest series size", lambda: keldrim.sweep_solve(
        keldrim.Stacks([T300], np.zeros(4)),
        keldrim.Loading(keldrim.Case.PatchLoad, series_size=2147483647, transverse=1.0), PLATE),
     "problem 0: the series size (the maximum value of m = n) must be from 1 to 50, "
     "not 2147483647"),
    ("the largest material number", lambda: keldrim.sweep_laminates(
        keldrim.Stacks([T300], np.zeros((1, 2)), ply_materials=[1, 2147483647])),
     "laminate 0: the material number of ply 2 must name one of the 1 materials, "
     "not 2147483647"),
]


@pytest.mark.parametrize("call, message", [c[1:] for c in WHOLE_NUMBERS],
                         ids=[c[0] for c in WHOLE_NUMBERS])
def test_whole_numbers_in_refusals_are_printed_whole(call, message):
    with pytest.raises(keldrim.InputError) as raised:
        call()
    assert str(raised.value) == message
