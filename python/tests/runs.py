"""Whole runs of the program's dialogue and the record each leaves, for the tests.

A whole-run case is a folder with stdin.txt (the answers typed), optionally
before/ (the data files present before the run) and expected/ (what the run
must leave; expected/status is its exit status). The folders come from
KELDRIM_CASES, a list separated by ':'; a folder in it that does not exist is
passed over (the cases beside the project may be missing on a machine).

run_record() runs keldrim_run_state (KELDRIM_RUN_STATE), which makes the
program's whole run in process and prints the run's record: every
single-precision value as its bits, so the tests compare bits, not text.
"""
import os
import pathlib
import shutil
import struct
import subprocess
import tempfile

import numpy as np


def case_folders():
    """Every whole-run case folder, in a stable order, named by its set and name."""
    found = []
    for root in os.environ.get("KELDRIM_CASES", "").split(":"):
        root = pathlib.Path(root)
        if root.is_dir():
            found += sorted(p for p in root.iterdir() if (p / "stdin.txt").is_file())
    return found


def case_id(folder):
    return f"{folder.parent.parent.name}/{folder.name}"


def expected_status(folder):
    return int((folder / "expected" / "status").read_text().strip())


def f32(bits_hex):
    return struct.unpack("<f", struct.pack("<I", int(bits_hex, 16)))[0]


def bits_array(words):
    """Hexadecimal bit patterns as a float32 array with exactly those bits."""
    return np.array([int(w, 16) for w in words], dtype=np.uint32).view(np.float32)


class Record:
    """The run's record as keldrim_run_state printed it."""

    def __init__(self, text):
        self.lines = {}
        self.repeated = {}
        for line in text.splitlines():
            name, *words = line.split()
            self.repeated.setdefault(name, []).append(words)
            self.lines[name] = words
        self.status = int(self.lines["status"][0])
        self.kind = int(self.lines["kind"][0])
        self.option = int(self.lines["option"][0])
        self.max_terms = int(self.lines["maxTerms"][0])

    def floats(self, name):
        return bits_array(self.lines[name])

    def rows(self, name):
        return [bits_array(words) for words in self.repeated.get(name, [])]

    def materials(self):
        """(E11, E22, NU12, G12, ALP11, ALP22, THICKNESS) of each material, as float32."""
        return self.rows("material")

    def plies(self):
        """(material number, angle) of each ply of the whole stack."""
        return [(int(w[0]), bits_array(w[1:])[0]) for w in self.repeated.get("ply", [])]


def run_record(folder):
    """Runs the case in a fresh directory and returns the run's Record."""
    tool = os.environ["KELDRIM_RUN_STATE"]
    with tempfile.TemporaryDirectory(prefix="keldrim-case-") as work:
        before = folder / "before"
        if before.is_dir():
            for f in before.iterdir():
                shutil.copy(f, work)
        with open(folder / "stdin.txt", "rb") as answers:
            done = subprocess.run([tool], stdin=answers, cwd=work, capture_output=True,
                                  timeout=60, check=True)
    return Record(done.stdout.decode())


def same_bits(actual, expected):
    """Whether two float32 arrays hold the same bits, element for element (NaN included)."""
    actual = np.ascontiguousarray(actual, dtype=np.float32)
    expected = np.ascontiguousarray(expected, dtype=np.float32)
    return actual.shape == expected.shape and np.array_equal(actual.view(np.uint32),
                                                             expected.view(np.uint32))
