# Type stubs of the keldrim package (the compiled module keldrim._keldrim).
from typing import Any, Callable, Optional, Sequence, Union, overload

import numpy as np
import numpy.typing as npt

Float32Array = npt.NDArray[np.float32]
Int32Array = npt.NDArray[np.int32]
BoolArray = npt.NDArray[np.bool_]
ArrayLike = npt.ArrayLike

MAX_MATERIALS: int
MAX_PLIES: int
MAX_SYMMETRIC_PLIES: int
MAX_SERIES_STEPS: int

__version__: str
"""The project's version, as its CMake project() names it."""

class InputError(ValueError):
    """An input the checked functions cannot use, named in the message."""

class Material:
    E11: float
    E22: float
    NU12: float
    G12: float
    ALP11: float
    ALP22: float
    thickness: float
    strengths: Optional[Strengths]
    def __init__(self, E11: float, E22: float, NU12: float, G12: float, ALP11: float,
                 ALP22: float, thickness: float,
                 strengths: Optional[Strengths] = None) -> None: ...

class Ply:
    material: int
    angle: float
    @overload
    def __init__(self, material: int, angle: float) -> None: ...
    @overload
    def __init__(self, ply: Union[tuple[int, float], list[float]]) -> None: ...

PlyLike = Union[Ply, tuple[int, float], list[float]]
"""A ply as a Ply, a (material, angle) tuple or a [material, angle] list."""

class Layup:
    def __init__(self, materials: Sequence[Material], plies: Sequence[PlyLike]) -> None: ...
    @property
    def materials(self) -> list[Material]: ...
    @property
    def plies(self) -> list[Ply]: ...

def symmetric_layup(materials: Sequence[Material], half: Sequence[PlyLike],
                    checks: bool = True) -> Layup: ...

class SpecialOrthotropy:
    @property
    def d16_over_d11(self) -> float: ...
    @property
    def d26_over_d22(self) -> float: ...
    @property
    def angle_warning(self) -> bool: ...

class Laminate:
    @property
    def layup(self) -> Layup: ...
    @property
    def Q(self) -> Float32Array: ...
    @property
    def QBAR(self) -> Float32Array: ...
    @property
    def ply_alpha(self) -> Float32Array: ...
    @property
    def z(self) -> Float32Array: ...
    @property
    def total_thickness(self) -> float: ...
    @property
    def ABD(self) -> Float32Array: ...
    @property
    def abd(self) -> Float32Array: ...
    @property
    def thermal_resultants(self) -> Float32Array: ...
    @property
    def alpha_x(self) -> float: ...
    @property
    def alpha_y(self) -> float: ...

def analyse_laminate(layup: Layup, checks: bool = True) -> Laminate: ...
def total_thickness(layup: Layup) -> float: ...
def is_nearly_cross_ply(angle: float) -> bool: ...
def special_orthotropy(laminate: Laminate) -> SpecialOrthotropy: ...

class EngineeringConstants:
    @property
    def Ex(self) -> float: ...
    @property
    def Ey(self) -> float: ...
    @property
    def Gxy(self) -> float: ...
    @property
    def nuxy(self) -> float: ...
    @property
    def nuyx(self) -> float: ...
    @property
    def flexural_Ex(self) -> float: ...
    @property
    def flexural_Ey(self) -> float: ...
    @property
    def flexural_Gxy(self) -> float: ...
    @property
    def flexural_nuxy(self) -> float: ...
    @property
    def flexural_nuyx(self) -> float: ...

def engineering_constants(laminate: Laminate) -> EngineeringConstants: ...

class Plate:
    a: float
    b: float
    def __init__(self, a: float, b: float) -> None: ...

class Case:
    SinusoidalS1: Case
    SinusoidalS4: Case
    SinusoidalS2S1: Case
    UniformPressure: Case
    Buckling: Case
    ThermalBuckling: Case
    PatchLoad: Case
    PointLoad: Case
    def __init__(self, value: int) -> None: ...
    def __int__(self) -> int: ...
    @property
    def name(self) -> str: ...
    @property
    def value(self) -> int: ...

class Growth:
    Nxx: Growth
    Nyy: Growth
    BothInRatio: Growth
    def __init__(self, value: int) -> None: ...
    def __int__(self) -> int: ...
    @property
    def name(self) -> str: ...
    @property
    def value(self) -> int: ...

class Temperatures:
    stress_free: float
    assembly: float
    service: float
    def __init__(self, stress_free: float = 0.0, assembly: float = 0.0,
                 service: float = 0.0) -> None: ...

class Loading:
    kind: Case
    growth: Growth
    series_size: int
    Nxx: float
    Nyy: float
    ratio_k: float
    transverse: float
    temperatures: Temperatures
    def __init__(self, kind: Case, growth: Growth = ..., series_size: int = 0, Nxx: float = 0.0,
                 Nyy: float = 0.0, ratio_k: float = 0.0, transverse: float = 0.0,
                 temperatures: Temperatures = ...) -> None: ...

class Caveats:
    """What keeps a plate result from holding; each is also a describe() warning."""
    @property
    def held_load_buckles(self) -> bool:
        """Buckling: the held load (Nyy for Growth.Nxx, Nxx for Growth.Nyy) alone buckles
        the plate, so the critical load found is not the plate's."""
    @property
    def held_alone(self) -> Optional[CriticalLoad]:
        """The held load's own critical value and mode, or None."""
    @property
    def mode_at_search_edge(self) -> bool:
        """The critical mode lies on the edge of the modes searched (m or n = its last)."""
    @property
    def modes_m(self) -> int: ...
    @property
    def modes_n(self) -> int: ...
    @property
    def past_buckling(self) -> bool:
        """A deflection case's in-plane loads reach or exceed what the plate carries."""
    @property
    def past_buckling_mode(self) -> Optional[CriticalLoad]:
        """The mode that buckles first under those loads, with its loads, or None."""
    def __bool__(self) -> bool: ...

class Deflection:
    @property
    def centre_deflection(self) -> float: ...
    @property
    def orthotropy(self) -> SpecialOrthotropy: ...
    @property
    def caveats(self) -> Caveats: ...

class Convergence:
    @property
    def centre_deflection(self) -> Float32Array: ...
    @property
    def orthotropy(self) -> SpecialOrthotropy: ...
    @property
    def caveats(self) -> Caveats: ...

class CriticalLoad:
    @property
    def Nxx(self) -> float: ...
    @property
    def Nyy(self) -> float: ...
    @property
    def m(self) -> int: ...
    @property
    def n(self) -> int: ...

class Buckling:
    @property
    def critical1(self) -> Optional[CriticalLoad]:
        """Growth.Nxx: the critical Nxx beside the held Nyy; Growth.Nyy: the critical Nyy
        beside the held Nxx; Growth.BothInRatio: the smallest tensile (or zero) critical Nxx.
        None where no mode gives one (always for a ratio k >= 0)."""
    @property
    def critical2(self) -> Optional[CriticalLoad]:
        """Growth.BothInRatio: the smallest compressive critical Nxx; None for Growth.Nxx
        and Growth.Nyy, and where no mode gives one."""
    @property
    def orthotropy(self) -> SpecialOrthotropy: ...
    @property
    def caveats(self) -> Caveats: ...

class ThermalBuckling:
    @property
    def critical_temperature(self) -> Optional[float]:
        """None where no mode buckles as the temperature changes."""
    @property
    def caveats(self) -> Caveats: ...
    @property
    def m(self) -> int: ...
    @property
    def n(self) -> int: ...
    @property
    def orthotropy(self) -> SpecialOrthotropy: ...

class Solution:
    @property
    def kind(self) -> Case: ...
    @property
    def centre_deflection(self) -> Float32Array: ...
    @property
    def buckling(self) -> Buckling: ...
    @property
    def thermal(self) -> ThermalBuckling: ...
    @property
    def orthotropy(self) -> SpecialOrthotropy: ...
    @property
    def caveats(self) -> Caveats: ...

def aspect_ratio(plate: Plate) -> float: ...
def describe(laminate: Laminate, plate: Plate, loading: Loading,
             solution: Solution) -> dict[str, Any]: ...

def sinusoidal_s1(laminate: Laminate, plate: Plate, q0: float, temperatures: Temperatures,
                  checks: bool = True) -> Deflection: ...
def sinusoidal_s4(laminate: Laminate, plate: Plate, q0: float, Nxx: float = 0.0,
                  Nyy: float = 0.0, checks: bool = True) -> Deflection: ...
def sinusoidal_s2s1(laminate: Laminate, plate: Plate, q0: float, Nxx: float,
                    temperatures: Temperatures, checks: bool = True) -> Deflection: ...
def navier_series(laminate: Laminate, plate: Plate, kind: Case, load: float, *,
                  series_size: int, Nxx: float = 0.0, Nyy: float = 0.0,
                  checks: bool = True) -> Convergence: ...
def buckling(laminate: Laminate, plate: Plate, growth: Growth, held: Optional[float] = None,
             checks: bool = True, *, held_Nxx: Optional[float] = None,
             held_Nyy: Optional[float] = None, ratio_k: Optional[float] = None,
             modes: int = 50, extend: bool = False) -> Buckling:
    """The smallest critical load over the modes m, n = 1..modes, as `growth` grows.

    Growth.Nxx holds Nyy at held_Nyy; Growth.Nyy holds Nxx at held_Nxx;
    Growth.BothInRatio grows both with Nyy = ratio_k Nxx (each 0 unless given;
    with checks, a load the growth does not read must not be given). held, the
    one load of the growth by position, is deprecated.
    extend=True searches past the range while the smallest candidate lies on its edge."""
def thermal_buckling(laminate: Laminate, plate: Plate, assembly_temperature: float,
                     checks: bool = True, *, modes: int = 50,
                     extend: bool = False) -> ThermalBuckling: ...
def solve(laminate: Laminate, plate: Plate, loading: Loading,
          checks: bool = True, *, modes: int = 50, extend: bool = False) -> Solution: ...

class Stacks:
    def __init__(self, materials: Sequence[Material], angles: ArrayLike,
                 ply_materials: Optional[ArrayLike] = None,
                 thicknesses: Optional[ArrayLike] = None, symmetric: bool = True) -> None: ...
    @staticmethod
    def of_layups(layups: Sequence[Layup]) -> Stacks: ...
    def __len__(self) -> int: ...
    def layup(self, i: int) -> Layup: ...

class LaminateSweep:
    @property
    def ABD(self) -> Float32Array: ...
    @property
    def abd(self) -> Float32Array: ...
    @property
    def alpha_x(self) -> Float32Array: ...
    @property
    def alpha_y(self) -> Float32Array: ...
    @property
    def d16_over_d11(self) -> Float32Array: ...
    @property
    def d26_over_d22(self) -> Float32Array: ...
    @property
    def angle_warning(self) -> BoolArray: ...
    def __len__(self) -> int: ...

class SolutionSweep:
    @property
    def kind(self) -> Int32Array: ...
    @property
    def centre_deflection(self) -> Float32Array: ...
    @property
    def critical_Nxx(self) -> Float32Array:
        """(problems, 2): critical1, critical2; NaN where the load does not exist."""
    @property
    def critical_Nyy(self) -> Float32Array: ...
    @property
    def mode(self) -> Int32Array: ...
    @property
    def critical_temperature(self) -> Float32Array: ...
    @property
    def thermal_mode(self) -> Int32Array: ...
    @property
    def d16_over_d11(self) -> Float32Array: ...
    @property
    def d26_over_d22(self) -> Float32Array: ...
    @property
    def angle_warning(self) -> BoolArray: ...
    @property
    def held_load_buckles(self) -> BoolArray: ...
    @property
    def mode_at_search_edge(self) -> BoolArray: ...
    @property
    def past_buckling(self) -> BoolArray: ...
    def __len__(self) -> int: ...

def sweep_laminates(stacks: Stacks, threads: Optional[int] = None,
                    checks: bool = True, *,
                    progress: Union[None, bool, Callable[[int, int], Any]] = None
                    ) -> LaminateSweep: ...
def sweep_solve(stacks: Stacks, loading: Union[Loading, Sequence[Loading]],
                plate: Optional[Plate] = None, *, a: Optional[ArrayLike] = None,
                b: Optional[ArrayLike] = None, threads: Optional[int] = None,
                checks: bool = True,
                progress: Union[None, bool, Callable[[int, int], Any]] = None
                ) -> SolutionSweep: ...


# ---- keldrim/failure.h: ply strains and stresses, failure criteria ----------

Float64Array = npt.NDArray[np.float64]

CRITERIA: tuple[str, str, str, str, str]
"""The criteria's names: max_stress, max_strain, tsai_hill, tsai_wu, hashin."""
POSITIONS: tuple[str, str, str]
"""The positions in a ply, in order: bottom, middle, top."""
FAILURE_MODES: tuple[str, ...]
"""none, fibre tension, fibre compression, matrix tension, matrix compression, shear."""

class Strengths:
    """A ply material's strengths: Xt, Xc along the fibres, Yt, Yc across them
    (tension, compression; all positive), S in-plane shear, ST the transverse
    shear strength of Hashin's matrix compression (0: taken as S)."""
    Xt: float
    Xc: float
    Yt: float
    Yc: float
    S: float
    ST: float
    def __init__(self, Xt: float, Xc: float, Yt: float, Yc: float, S: float,
                 ST: float = 0.0) -> None: ...

class PlyResponse:
    """Strains and stresses of every ply at its bottom, middle and top: tables of
    shape (plies, 3, 3) -- ply (1 the bottom), position, component (x, y, xy or
    1, 2, 12; engineering shear strain). Strains are total; stresses come from
    the mechanical strain (total less alpha dT)."""
    @property
    def strain_plate(self) -> Float64Array: ...
    @property
    def strain_ply(self) -> Float64Array: ...
    @property
    def stress_plate(self) -> Float64Array: ...
    @property
    def stress_ply(self) -> Float64Array: ...
    @property
    def midplane_strain(self) -> Float64Array: ...
    @property
    def curvature(self) -> Float64Array: ...
    @property
    def N(self) -> Float64Array: ...
    @property
    def M(self) -> Float64Array: ...
    @property
    def delta_T(self) -> float: ...
    def index(self, criterion: str, f12_star: float = -0.5) -> Float64Array:
        """The criterion's index per ply and position, (plies, 3)."""
    def strength_ratio(self, criterion: str, f12_star: float = -0.5) -> Float64Array:
        """The factor on N, M (thermal stresses held) at which each point fails, (plies, 3)."""
    def mode(self, criterion: str, f12_star: float = -0.5) -> list[list[str]]:
        """The failure mode at the strength ratio, per ply and position."""

class PlyFailure:
    """A criterion's first-ply failure: factor, ply (from 1; 0 if none fails),
    position, mode and the load N, M at that factor."""
    @property
    def factor(self) -> float: ...
    @property
    def ply(self) -> int: ...
    @property
    def position(self) -> str: ...
    @property
    def mode(self) -> str: ...
    @property
    def N(self) -> Float64Array: ...
    @property
    def M(self) -> Float64Array: ...

def ply_response(laminate: Laminate, N: Sequence[float], M: Sequence[float],
                 delta_T: float = 0.0, checks: bool = True) -> PlyResponse:
    """Strains and stresses of every ply under N, M and a temperature change."""
def first_ply_failure(laminate: Laminate, N: Sequence[float], M: Sequence[float],
                      delta_T: float = 0.0, f12_star: float = -0.5,
                      checks: bool = True) -> dict[str, PlyFailure]:
    """The first-ply failure of each criterion (keys: CRITERIA)."""
def sweep_first_ply_failure(stacks: Stacks, N: Sequence[float], M: Sequence[float],
                            delta_T: float = 0.0, *, f12_star: float = -0.5,
                            threads: Optional[int] = None,
                            checks: bool = True) -> dict[str, dict[str, npt.NDArray[Any]]]:
    """first_ply_failure over a sweep: per criterion the arrays factor, ply,
    position (into POSITIONS), mode (into FAILURE_MODES), N and M."""

class PlateMoments:
    """Mxx, Myy, Mxy at a point of a plate: moments (entries, 3), one entry for
    a closed form, the convergence table of a series; N and delta_T of the case."""
    @property
    def moments(self) -> Float64Array: ...
    @property
    def N(self) -> Float64Array: ...
    @property
    def delta_T(self) -> float: ...
    @property
    def orthotropy(self) -> SpecialOrthotropy: ...

def plate_moments(laminate: Laminate, plate: Plate, loading: Loading, x: float, y: float,
                  checks: bool = True) -> PlateMoments:
    """The bending moments at (x, y); refused at a point load's load point."""
def plate_ply_response(laminate: Laminate, plate: Plate, loading: Loading, x: float,
                       y: float, checks: bool = True) -> PlyResponse:
    """ply_response under the plate's resultants at (x, y)."""
def plate_first_ply_failure(laminate: Laminate, plate: Plate, loading: Loading, x: float,
                            y: float, f12_star: float = -0.5,
                            checks: bool = True) -> dict[str, PlyFailure]:
    """first_ply_failure under the plate's resultants at (x, y)."""

class _MaterialLibrary:
    """Typical unidirectional ply materials (SI units) with their strengths:
    typical textbook values, to be checked against a supplier's data."""
    T300_5208: Material
    AS4_3501_6: Material
    E_glass_epoxy: Material
    Kevlar49_epoxy: Material
    NAMES: tuple[str, ...]
    @staticmethod
    def by_name(name: str) -> Material: ...

materials: _MaterialLibrary

# ---- the general solution (keldrim/ritz.h): Rayleigh-Ritz with the whole [D] ----

Float64Array = npt.NDArray[np.float64]
Loads = tuple[float, float, float]

RITZ_DEFAULT_TERMS: int
RITZ_MIN_TERMS: int
RITZ_MAX_TERMS: int

class RitzBuckling:
    """Critical factors lambda of buckling at held + lambda * growing (loads
    (Nxx, Nyy, Nxy), positive in tension), with the whole [D]."""
    terms: int
    factor_positive: Optional[float]
    factor_negative: Optional[float]
    load_positive: Optional[Loads]
    load_negative: Optional[Loads]
    shape_positive: Optional[Float64Array]
    """The mode: M x M coefficients (row i: the i-th function of x), largest +1."""
    shape_negative: Optional[Float64Array]
    coarse_terms: int
    coarse_factor_positive: Optional[float]
    coarse_factor_negative: Optional[float]
    change: float
    """The larger relative change of the two factors from M - 2 to M."""
    held_loads_buckle: bool

def ritz_buckling(laminate: Laminate, plate: Plate, growing: Loads,
                  held: Loads = (0.0, 0.0, 0.0), terms: Optional[int] = None) -> RitzBuckling:
    """Buckling of the simply supported plate with the whole [D]. A compressive
    Nxx grows as (-1, 0, 0); its critical Nxx is -factor_positive."""

class RitzThermalBuckling:
    """Thermal buckling, edges held in-plane at assembly: N = -dT (NxT, NyT, NxyT)."""
    terms: int
    delta_T_positive: Optional[float]
    delta_T_negative: Optional[float]
    critical_temperature: Optional[float]
    """assembly + the critical change of smallest magnitude."""
    shape_positive: Optional[Float64Array]
    shape_negative: Optional[Float64Array]
    coarse_terms: int
    coarse_delta_T_positive: Optional[float]
    coarse_delta_T_negative: Optional[float]
    change: float

def ritz_thermal_buckling(laminate: Laminate, plate: Plate, assembly: float = 0.0,
                          terms: Optional[int] = None) -> RitzThermalBuckling:
    """Thermal buckling of the S1-supported plate with the whole [D]."""

class RitzDeflection:
    """A deflection w(x, y) with the whole [D]."""
    terms: int
    x: float
    y: float
    deflection: float
    coarse_terms: int
    coarse_deflection: float
    change: float
    beyond_buckling: bool
    """The in-plane loads have buckled the plate: the value is no equilibrium."""

def ritz_deflection(laminate: Laminate, plate: Plate, loading: Loading,
                    x: Optional[float] = None, y: Optional[float] = None,
                    terms: Optional[int] = None) -> RitzDeflection:
    """The deflection at (x, y) (the centre by default) under a deflection
    case's transverse and in-plane loads."""
def ritz_in_plane_loads(laminate: Laminate, loading: Loading) -> Loads:
    """(Nxx, Nyy, Nxy) that a deflection case carries in the general solution."""
def ritz_value_at(shape: ArrayLike, plate: Plate, x: float, y: float) -> float:
    """w at (x, y) of an M x M shape."""

class RitzCompared:
    """A general-solution value beside the closed form's."""
    value: Optional[float]
    coarse_value: Optional[float]
    change: float
    closed_form: Optional[float]
    difference: float
    """(value - closed_form) / |closed_form|; NaN where either is missing."""
    @property
    def shape(self) -> Optional[np.ndarray]:
        """The buckling cases: the mode at value (M x M coefficients); None otherwise."""

class RitzComparison:
    """The general solution's value of the quantity the closed form reports."""
    kind: Case
    terms: int
    coarse_terms: int
    first: RitzCompared
    second: Optional[RitzCompared]
    """Buckling with Growth.BothInRatio: the compressive critical Nxx."""
    s4_supports_assumed: bool
    beyond_buckling: bool

def compare_with_ritz(laminate: Laminate, plate: Plate, loading: Loading,
                      terms: Optional[int] = None) -> RitzComparison:
    """The general solution beside keldrim.solve's closed form."""

class RitzBucklingSweep:
    """ritz_buckling over many laminates: NaN where a factor does not exist."""
    factor_positive: Float64Array
    factor_negative: Float64Array
    load_positive: Float64Array
    """(laminates, 3)."""
    load_negative: Float64Array
    change: Float64Array
    held_loads_buckle: BoolArray
    terms: int
    def __len__(self) -> int: ...

class RitzThermalBucklingSweep:
    delta_T_positive: Float64Array
    delta_T_negative: Float64Array
    critical_temperature: Float64Array
    change: Float64Array
    terms: int
    def __len__(self) -> int: ...

class RitzDeflectionSweep:
    deflection: Float64Array
    change: Float64Array
    beyond_buckling: BoolArray
    terms: int
    def __len__(self) -> int: ...

def sweep_ritz_buckling(stacks: Stacks, plate: Plate, growing: Loads,
                        held: Loads = (0.0, 0.0, 0.0), terms: Optional[int] = None,
                        threads: Optional[int] = None) -> RitzBucklingSweep:
    """ritz_buckling for every laminate, on threads without the interpreter lock."""
def sweep_ritz_thermal_buckling(stacks: Stacks, plate: Plate, assembly: float = 0.0,
                                terms: Optional[int] = None,
                                threads: Optional[int] = None) -> RitzThermalBucklingSweep:
    """ritz_thermal_buckling for every laminate, on threads."""
def sweep_ritz_deflection(stacks: Stacks, plate: Plate, loading: Loading,
                          x: Optional[float] = None, y: Optional[float] = None,
                          terms: Optional[int] = None,
                          threads: Optional[int] = None) -> RitzDeflectionSweep:
    """ritz_deflection for every laminate, on threads."""
