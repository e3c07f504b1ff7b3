/*
 * Builds temporary names and recognises them again by one shared layout, without touching the
 * disk, so both directions must change together.
 */
#include "system/temporary_names.h"

namespace keldrim::sys {

namespace {

// The letters of the random part, five bits each.
constexpr std::string_view kNameLetters = "abcdefghijklmnopqrstuvwxyz234567";
// Twelve letters of five bits take the low 60 bits of the random value; its top four go unused.
constexpr std::size_t kRandomLetters = 12;

}  // namespace

std::size_t baseNameStart(std::string_view name)
{
    // Only '/' separates directories: "d/a.txt" gives 2.
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

std::string temporaryName(std::string_view name, std::string_view suffix, std::uint64_t random)
{
    const std::size_t base = baseNameStart(name);
    std::string temp(name.substr(0, base));
    temp.append(".").append(name.substr(base)).append(".");
    for (std::size_t i = 0; i < kRandomLetters; ++i) {
        temp += kNameLetters[random & 31];
        random >>= 5;
    }
    return temp.append(suffix);
}

bool isTemporaryNameOf(std::string_view entry, std::string_view base, std::string_view suffix)
{
    const std::size_t prefix = base.size() + 2;  // "." base "."
    // The length test comes first, as it keeps the indexing and substr calls after it in range:
    // "a.txt" with ".new" needs 7 + 12 + 4 = 23 characters.
    if (entry.size() != prefix + kRandomLetters + suffix.size() || entry[0] != '.' ||
        entry.substr(1, base.size()) != base || entry[prefix - 1] != '.' ||
        entry.substr(prefix + kRandomLetters) != suffix) {
        return false;
    }
    const std::string_view random = entry.substr(prefix, kRandomLetters);
    return random.find_first_not_of(kNameLetters) == std::string_view::npos;
}

}  // namespace keldrim::sys
