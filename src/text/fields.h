// Fixed-column fields: Iw, Fw.d and Ew.d, and the 12- and 15-column fields of
// free-form output.
//
// Every real is rounded from its exact binary value to the nearest value the
// field can show (ties to even), right-justified with blanks in front. A value
// whose sign bit is set carries a minus sign, negative zero included. A value
// that does not fit fills the field with asterisks.
#pragma once

#include <cstdint>
#include <string>

namespace keldrim {

// Each field appended to `out`.
void appendInteger(std::string& out, int width, std::int32_t value);
void appendFixed(std::string& out, int width, int decimals, float value);
void appendExponent(std::string& out, int width, int digits, float value);
void appendAlpha(std::string& out, int width, char value);
void appendFreeFormReal(std::string& out, float value);

// Each field as a text of its own.
std::string formatInteger(int width, std::int32_t value);
std::string formatFixed(int width, int decimals, float value);
std::string formatExponent(int width, int digits, float value);
std::string formatAlpha(int width, char value);

// Free-form output: an integer in 12 columns, a real in 15 columns with seven
// significant digits.
std::string freeFormInteger(std::int32_t value);
std::string freeFormReal(float value);

}  // namespace keldrim
