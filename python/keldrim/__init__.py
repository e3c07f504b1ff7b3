"""Laminated-plate mechanics by classical lamination theory, in single precision.

The numbers are the keldrim console program's own, bit for bit: this package
calls the same compiled engine. See help(keldrim._keldrim) for the conventions.
"""
from ._keldrim import *  # noqa: F401,F403
from ._keldrim import __doc__, __version__  # noqa: F401
