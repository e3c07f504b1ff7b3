// Fixed-column fields: Iw, Fw.d, Ew.d and Aw, and the 15-column real of
// free-form output, each appended to a text.
//
// Every real is rounded from its exact binary value to the nearest value the
// field can show (ties to even), right-justified with blanks in front. A value
// whose sign bit is set carries a minus sign, negative zero included. A value
// that does not fit fills the field with asterisks.
#pragma once

#include <cstdint>
#include <string>

namespace keldrim {

void appendInteger(std::string& out, int width, std::int32_t value);
void appendFixed(std::string& out, int width, int decimals, float value);
void appendExponent(std::string& out, int width, int digits, float value);
void appendAlpha(std::string& out, int width, char value);
// Seven significant digits in 15 columns: the fixed form where the value,
// so rounded, is at least 0.1 and below 10 000 000 (11 columns and four
// blanks), else the exponent form with the fewest digits, from seven, that
// reads back as the same value.
void appendFreeFormReal(std::string& out, float value);

}  // namespace keldrim
