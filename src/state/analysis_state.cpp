/*
 * Turns a case code into its enumerator's spelling; the views point at string literals, so they
 * stay valid, and an unknown code gives an empty view.
 */
#include "state/analysis_state.h"

namespace keldrim {

std::string_view loadCaseKindName(std::int32_t kind)
{
    switch (kind) {
    case SinusoidalS1: return "SinusoidalS1";
    case SinusoidalS4: return "SinusoidalS4";
    case SinusoidalS2S1: return "SinusoidalS2S1";
    case UniformPressure: return "UniformPressure";
    case BucklingS4: return "BucklingS4";
    case ThermalBucklingS1: return "ThermalBucklingS1";
    case PatchLoad: return "PatchLoad";
    case PointLoad: return "PointLoad";
    default: return {};
    }
}

}  // namespace keldrim
