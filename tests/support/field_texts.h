// Each field as a text of its own, for the tests that compare fields.
#pragma once

#include <cstdint>
#include <string>

#include "text/fields.h"

namespace keldrim {

inline std::string formatInteger(int width, std::int32_t value)
{
    std::string out;
    appendInteger(out, width, value);
    return out;
}

inline std::string formatFixed(int width, int decimals, float value)
{
    std::string out;
    appendFixed(out, width, decimals, value);
    return out;
}

inline std::string formatExponent(int width, int digits, float value)
{
    std::string out;
    appendExponent(out, width, digits, value);
    return out;
}

// The free-form fields: an integer in 12 columns, a real in 15.
inline std::string freeFormInteger(std::int32_t value)
{
    return formatInteger(12, value);
}

inline std::string freeFormReal(float value)
{
    std::string out;
    appendFreeFormReal(out, value);
    return out;
}

}  // namespace keldrim
