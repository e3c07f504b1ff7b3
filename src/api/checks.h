// The library's checks of its inputs, each throwing InputError with a message
// that names the input. Internal to the library's sources.
#pragma once

#include <string>

#include "keldrim/laminate.h"
#include "keldrim/plate.h"

namespace keldrim::api_detail {

// What the engine cannot hold or index at all, checked whatever the caller
// asks: more materials or plies than its tables have, a ply's material
// number naming no material.
void requireCapacity(const Layup& layup);

// The checks of Checks::Made.
void checkLayup(const Layup& layup);
void checkPlate(const Plate& plate);
void checkLoading(const Loading& loading);

}  // namespace keldrim::api_detail
