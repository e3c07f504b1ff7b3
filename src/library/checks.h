// The library's checks of its inputs, each throwing InputError with a message
// that names the input. Internal to the library's sources.
#pragma once

#include <cstddef>
#include <string>

#include "keldrim/laminate.h"
#include "keldrim/plate.h"

namespace keldrim::library_detail {

// What the engine cannot hold or index at all, checked whatever the caller
// asks: more materials or plies than its tables have, a ply's material
// number naming no material.
void requireCapacity(const Layup& layup);

// The checks of Checks::Made.
void checkLayup(const Layup& layup);
void checkMaterial(const Material& material, std::size_t index);  // index 0: material 1
// The plate solutions' check: throws naming the first ply that differs from
// its mirror.
void requireSymmetric(const Layup& layup);
// Whether two material numbers name the same material or equal ones.
bool sameMaterial(const Layup& layup, int first, int second);
void checkPlate(const Plate& plate);
void checkLoading(const Loading& loading);
// A buckling call's loads: nothing given that its growth does not read.
void checkBucklingLoads(const BucklingLoads& loads);

}  // namespace keldrim::library_detail
