/*
 * Hands the message to std::invalid_argument, whose what() returns it.
 */
#include "keldrim/input_error.h"

namespace keldrim {

InputError::InputError(const std::string& message) : std::invalid_argument(message) {}

}  // namespace keldrim
