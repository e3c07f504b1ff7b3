// The names of the temporary files a save puts beside the file it saves, the
// same on every system: a dot, the file's own name, a dot, twelve random
// letters, and what the temporary file holds. A later save of the file finds
// those that a run ended during a save left behind by these names alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace keldrim::sys {

// ".new": the new content while it is written (and the new file itself until
// it takes the file's place); ".copy": the complete copy of the new content
// kept while the file is written in place.
inline constexpr std::string_view kNewSuffix = ".new";
inline constexpr std::string_view kCopySuffix = ".copy";

// Where the file's own name begins in `name`, after its directory.
std::size_t baseNameStart(std::string_view name);

// A name beside `name` with `suffix`, its random part from `random`.
std::string temporaryName(std::string_view name, std::string_view suffix, std::uint64_t random);

// Whether `entry` is a name that temporaryName gives, with `suffix`, to a
// file whose own name (without its directory) is `base`.
bool isTemporaryNameOf(std::string_view entry, std::string_view base, std::string_view suffix);

}  // namespace keldrim::sys
