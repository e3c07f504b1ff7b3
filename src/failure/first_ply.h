// Internal to the ply analysis: the first-ply failure of a laminate that
// analyseLaminate has just formed (a sweep's), whose checks need not look at
// the laminate again; the load's and the options' checks are made as
// firstPlyFailure makes them.
#pragma once

#include "keldrim/failure.h"

namespace keldrim::failure_detail {

FirstPlyFailure firstPlyFailureOfAnalysed(const Laminate& laminate, const PlyLoad& load,
                                          const FailureOptions& options, Checks checks);

}  // namespace keldrim::failure_detail
