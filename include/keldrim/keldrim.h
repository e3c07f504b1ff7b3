// keldrim's C++ library: the laminate and the plate solutions of the
// console program, computed by the same engine, with the same bits.
//
//   keldrim/case.h         the loading cases and the growths of a buckling case
//   keldrim/laminate.h     materials, plies, the laminate stage, engineering
//                          constants, the measure of special orthotropy
//   keldrim/plate.h        the sinusoidal closed forms, the Navier series,
//                          buckling and thermal buckling
//   keldrim/batch.h        many laminates, plates and loadings at once, on threads
//   keldrim/describe.h     a solution in words and the report's number texts
//   keldrim/failure.h      ply strains and stresses, failure criteria, first-ply
//                          failure, moments at a point of a plate, materials
//   keldrim/input_error.h  InputError, and Checks
//   keldrim/limits.h       the program's limits
//   keldrim/ritz.h         the general solution: Rayleigh-Ritz with the whole
//                          [D], for laminates that are not specially orthotropic
#pragma once

#include "keldrim/batch.h"
#include "keldrim/case.h"
#include "keldrim/describe.h"
#include "keldrim/failure.h"
#include "keldrim/input_error.h"
#include "keldrim/laminate.h"
#include "keldrim/limits.h"
#include "keldrim/plate.h"
#include "keldrim/ritz.h"
