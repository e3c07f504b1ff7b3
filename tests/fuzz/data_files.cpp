/*
 * Builds the data files a fuzz run starts from, and runs the program's own readers and writers in
 * a scratch directory. makeBeforeFiles draws random contents, passes them through Scratch::written
 * to get the text the program would write, and lets someDataFile drop, empty, keep, damage or
 * replace that text. Scratch::read goes the other way, giving text to a reader and sorting the
 * outcome into a ReadResult. The readers and writers are given no path, so WorkingDirectory
 * switches the current directory around them; that setting belongs to the whole process, so these
 * calls must not overlap between threads.
 */
#include "data_files.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "input/input.h"
#include "text/run_ended.h"
#include "tokens.h"

namespace keldrim::fuzz {

namespace fs = std::filesystem;
using keldrim::testing::readFile;
using keldrim::testing::writeFile;

// previous_ is taken before the body switches, so it holds the directory to go back to. If the
// switch throws, the destructor does not run, and nothing needs undoing.
WorkingDirectory::WorkingDirectory(const fs::path& dir) : previous_(fs::current_path())
{
    fs::current_path(dir);
}

WorkingDirectory::~WorkingDirectory()
{
    // The error_code overload reports failure without throwing. Destructors are noexcept by
    // default, so a throw here would terminate the process.
    std::error_code ignored;
    fs::current_path(previous_, ignored);
}

// ---------------------------------------------------------------------------
// The program's readers and writers, run in the scratch directory.

void Scratch::place(const char* name, const std::optional<std::string>& content)
{
    const fs::path file = dir_.path() / name;
    // Removing first makes nullopt mean that the file is absent, and clears what an earlier call
    // left. A file already missing is no error to remove.
    fs::remove(file);
    if (content) {
        writeFile(file, *content);
    }
}

std::string Scratch::takeOut(const char* name)
{
    const fs::path file = dir_.path() / name;
    if (!fs::exists(file)) {
        throw std::runtime_error(std::string("the program's writer left no ") + name);
    }
    std::string content = readFile(file);
    fs::remove(file);
    return content;
}

std::string Scratch::written(const MaterialTable& materials)
{
    // With any older file gone, takeOut can find only what this writer has just made, and throws
    // if it made nothing.
    place(kMaterialsFile, std::nullopt);
    {
        // Goes out of scope before takeOut, so a relative dir_.path() resolves from the same
        // directory there as it did in place.
        WorkingDirectory here(dir_.path());
        writeMaterialsFile(materials);
    }
    return takeOut(kMaterialsFile);
}

std::string Scratch::written(const PlyStack& laminate)
{
    place(kLaminateFile, std::nullopt);
    {
        WorkingDirectory here(dir_.path());
        writeLaminateFile(laminate);
    }
    return takeOut(kLaminateFile);
}

std::string Scratch::written(const LoadCase& loads)
{
    place(kLoadsFile, std::nullopt);
    {
        WorkingDirectory here(dir_.path());
        writeLoadsFile(loads);
    }
    return takeOut(kLoadsFile);
}

ReadResult Scratch::read(const std::optional<std::string>& content, MaterialTable& materials)
{
    place(kMaterialsFile, content);
    // Entered only after place, which may need the caller's directory to resolve dir_.path(). Its
    // destructor restores that directory on each way out, exceptions included.
    WorkingDirectory here(dir_.path());
    try {
        return readMaterialsFile(materials) ? ReadResult::Usable : ReadResult::NotUsable;
    } catch (const RunEnded&) {
        // A reader that stops the run is told apart from one that returns false. Exceptions of
        // other types go on to the caller.
        return ReadResult::EndsRun;
    }
}

ReadResult Scratch::read(const std::optional<std::string>& content, PlyStack& laminate,
                         std::int32_t materialCount)
{
    place(kLaminateFile, content);
    WorkingDirectory here(dir_.path());
    try {
        return readLaminateFile(laminate, materialCount) ? ReadResult::Usable
                                                         : ReadResult::NotUsable;
    } catch (const RunEnded&) {
        return ReadResult::EndsRun;
    }
}

ReadResult Scratch::read(const std::optional<std::string>& content, LoadCase& loads)
{
    place(kLoadsFile, content);
    WorkingDirectory here(dir_.path());
    try {
        return readLoadsFile(loads) ? ReadResult::Usable : ReadResult::NotUsable;
    } catch (const RunEnded&) {
        return ReadResult::EndsRun;
    }
}

// ---------------------------------------------------------------------------
// Random contents the program itself would have written.

namespace {

// One draw in twenty ignores lo and hi and takes an extreme: a signed zero, a huge value, or the
// largest, smallest normal or smallest subnormal float. Callers can't rely on the range, so even a
// Poisson-like 0.1 to 0.45 may come out as 1e38.
float someValue(Rng& rng, double lo, double hi)
{
    if (rng.chance(0.05)) {
        return rng.pick({0.0f, -0.0f, 1e38f, -1e38f, 1e-45f, 3.4028235e38f, 1.17549435e-38f});
    }
    return static_cast<float>(rng.real(lo, hi));
}

float someAngle(Rng& rng)
{
    if (rng.chance(0.6)) {
        return rng.pick({0.0f, 90.0f, -0.0f, 45.0f, -45.0f, 30.0f, -60.0f});
    }
    return static_cast<float>(rng.real(-360.0, 360.0));
}

MaterialTable randomMaterials(Rng& rng)
{
    MaterialTable m;
    m.materialCount = static_cast<std::int32_t>(rng.range(1, kMaxMaterials));
    // The accessors are counted from 1, here and for plies and load slots below.
    for (int i = 1; i <= m.materialCount; ++i) {
        m.E11(i) = someValue(rng, 1e9, 3e11);
        m.E22(i) = someValue(rng, 1e9, 2e10);
        m.NU12(i) = someValue(rng, 0.1, 0.45);
        m.G12(i) = someValue(rng, 1e9, 1e10);
        m.ALP11(i) = someValue(rng, -1e-6, 3e-5);
        m.ALP22(i) = someValue(rng, 1e-5, 1e-4);
        m.THICKNESS(i) = someValue(rng, 5e-5, 5e-3);
    }
    return m;
}

PlyStack randomLaminate(Rng& rng)
{
    PlyStack p;
    p.symmetricFlag = rng.chance(0.85) ? 'Y' : rng.pick({'N', 'y', 'S', ' ', 'x'});
    // The full ply count gets a fifth of the draws to itself, as the limit would seldom come up in
    // an even draw.
    p.plyCount = static_cast<std::int32_t>(rng.chance(0.2) ? kMaxPlies : rng.range(1, kMaxPlies));
    // One upper bound per laminate, so some use few materials and others many. It is drawn apart
    // from the material table, so a ply may name a material beyond that table's count.
    const std::int64_t topMaterial = rng.range(1, kMaxMaterials);
    for (int i = 1; i <= p.plyCount; ++i) {
        p.plyMaterial(i) = static_cast<std::int32_t>(rng.range(1, topMaterial));
        p.plyAngle(i) = someAngle(rng);
        // Worked out from the stored float angle, so the two fields agree.
        p.plyAngleRad(i) = angleInRadians(p.plyAngle(i));
    }
    return p;
}

LoadCase randomLoads(Rng& rng)
{
    LoadCase load;
    const auto kind = static_cast<std::int32_t>(rng.range(1, 8));
    load.kind = static_cast<Case>(kind);
    // The option follows from the kind: 4 gives 1, 7 gives 2, 8 gives 3, and 5 takes one of the
    // three at random. The remaining kinds get 0.
    switch (kind) {
    case 4:
        load.bucklingOption = 1;
        break;
    case 5:
        load.bucklingOption = static_cast<std::int32_t>(rng.range(1, 3));
        break;
    case 7:
        load.bucklingOption = 2;
        break;
    case 8:
        load.bucklingOption = 3;
        break;
    default:
        load.bucklingOption = 0;
        break;
    }
    load.maxTerms = static_cast<std::int32_t>(rng.chance(0.3) ? kMaxSeriesSteps
                                                               : rng.range(1, kMaxSeriesSteps));
    for (int slot = 1; slot <= kLoadSlots; ++slot) {
        // About half the slots stay zero, so load cases with only a few loads acting are common.
        load.loadValues(slot) = rng.chance(0.5) ? 0.0f : someValue(rng, -1e5, 1e5);
    }
    load.tStressFree = someValue(rng, 100, 200);
    load.tAssembly = someValue(rng, 0, 40);
    load.tService = someValue(rng, -60, 60);
    return load;
}

// ---------------------------------------------------------------------------
// Damage.

// Start and end of each run of characters that is neither blank, comma nor
// line end: the values of a free-form file.
std::vector<std::pair<std::size_t, std::size_t>> tokenSpans(const std::string& text)
{
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t i = 0;
    const auto separator = [](char c) {
        return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
    };
    while (i < text.size()) {
        while (i < text.size() && separator(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !separator(text[i])) ++i;
        // Spans are half-open. "1, 2" gives (0,1) and (3,4); trailing separators leave start equal
        // to i and add no span.
        if (i > start) spans.emplace_back(start, i);
    }
    return spans;
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        // Each line keeps its line feed, so joinLines restores the text exactly. "a\r\nb" gives
        // "a\r\n" and "b"; a lone CR does not split.
        lines.push_back(text.substr(pos, end + 1 - pos));
        pos = end + 1;
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

// Puts `value` in place of the first value on line `lineIndex` (counted from 0).
std::string replaceFirstValueOfLine(const std::string& text, std::size_t lineIndex,
                                    const std::string& value)
{
    std::vector<std::string> lines = splitLines(text);
    // Earlier damage may have removed the line, in which case the text comes back unchanged.
    if (lineIndex >= lines.size()) return text;
    std::string& line = lines[lineIndex];
    const auto spans = tokenSpans(line);
    if (spans.empty()) {
        // A line without values gets one at its front, and the blank keeps it apart from what
        // follows.
        line.insert(0, value + " ");
    } else {
        line.replace(spans[0].first, spans[0].second - spans[0].first, value);
    }
    return joinLines(lines);
}

std::string outOfRange(Rng& rng, std::initializer_list<const char*> values)
{
    std::string v = rng.pick(values);
    // Half the time the value is right-aligned to 12 characters: "0" gets 11 blanks, "-2147483648"
    // gets one. The cap at 11 keeps the unsigned subtraction from wrapping and leaves at least one
    // blank.
    return rng.chance(0.5) ? std::string(12 - std::min<std::size_t>(v.size(), 11), ' ') + v : v;
}

// A count in the file's first records set to something the program must
// refuse or cannot find enough records for.
std::string damageCount(Rng& rng, const char* name, const std::string& text)
{
    // A std::string makes the comparisons below go by content, not by pointer.
    const std::string file = name;
    if (file == kMaterialsFile) {
        return replaceFirstValueOfLine(
            text, 0,
            outOfRange(rng, {"0", "-1", "6", "7", "100", "2147483647", "-2147483648",
                             "2147483648", "99999999999", "5", "4", "3"}));
    }
    if (file == kLaminateFile) {
        if (rng.chance(0.3)) {
            // A ply with a material number that names no material.
            const std::size_t lines = splitLines(text).size();
            if (lines > 2) {
                // Ply records start at index 2, after the line holding the count at index 1. Five
                // lines give a choice of 2 to 4; with two or fewer, control falls through to the
                // count.
                const auto line =
                    static_cast<std::size_t>(rng.range(2, static_cast<std::int64_t>(lines) - 1));
                const std::string value =
                    outOfRange(rng, {"0", "-1", "6", "9", "100", "2147483647", "-2147483648"});
                return replaceFirstValueOfLine(text, line, value);
            }
        }
        return replaceFirstValueOfLine(
            text, 1,
            outOfRange(rng, {"0", "-1", "61", "100", "1000000", "2147483647", "60", "59", "30",
                             "2147483648"}));
    }
    if (rng.chance(0.5)) {
        return replaceFirstValueOfLine(
            text, 0, outOfRange(rng, {"0", "-1", "9", "100", "2147483647", "4", "7", "8", "5", "1"}));
    }
    // The other half of the draws goes to the last line of the loads file. For an empty text index
    // 0 is passed, which avoids wrapping below zero and changes nothing.
    const std::size_t lines = splitLines(text).size();
    return replaceFirstValueOfLine(text, lines == 0 ? 0 : lines - 1,
                                   outOfRange(rng, {"0", "-1", "51", "2147483647", "50", "1"}));
}

// CR LF line ends made LF, lone CR, or none at all.
std::string changeLineEnds(Rng& rng, const std::string& text)
{
    std::string out;
    // Drawn once, so all CR LF pairs in the text change alike. With form 2, "1\r\n2\r\n" becomes
    // "1 2 ". After forms 1 and 2 splitLines may see a single line, so a later damageCount on
    // index 1 has no effect.
    const std::size_t form = static_cast<std::size_t>(rng.below(3));
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += form == 0 ? "\n" : form == 1 ? "\r" : " ";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A line doubled or dropped.
std::string doubleOrDropLine(Rng& rng, const std::string& text)
{
    std::vector<std::string> lines = splitLines(text);
    if (!lines.empty()) {
        const std::size_t at = static_cast<std::size_t>(rng.below(lines.size()));
        // A last line without a line feed runs into its copy: "a\n5" can become "a\n55".
        if (rng.chance(0.5)) lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), lines[at]);
        else lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return joinLines(lines);
}

// One damage of one kind, chosen at random.
std::string damageOnce(Rng& rng, const char* name, std::string text)
{
    const std::size_t n = text.size();
    switch (rng.below(11)) {
    case 0:  // broken off
        // The new length is below n, so at least one character goes, and perhaps all of them.
        if (n > 0) text.resize(static_cast<std::size_t>(rng.below(n)));
        break;
    case 1:  // bytes flipped
        for (int k = static_cast<int>(rng.range(1, 4)); k > 0 && n > 0; --k) {
            const auto at = static_cast<std::size_t>(rng.below(n));
            // The mask is never zero, so each flip changes its byte, though a second flip at the
            // same place can undo the first.
            text[at] = static_cast<char>(text[at] ^ static_cast<char>(rng.range(1, 255)));
        }
        break;
    case 2:  // a piece cut out
        if (n > 0) {
            const std::size_t at = static_cast<std::size_t>(rng.below(n));
            // erase stops at the end of the text if fewer characters remain than were asked for.
            text.erase(at, static_cast<std::size_t>(rng.range(1, 40)));
        }
        break;
    case 3:  // something put in
    {
        // n + 1 places, so the piece can also go after the last character, and an empty text is
        // accepted.
        const auto at = static_cast<std::size_t>(rng.below(n + 1));
        const std::string piece =
            rng.chance(0.5) ? randomBytes(rng, static_cast<std::size_t>(rng.range(1, 20)), false)
                            : concat({" ", brokenRealText(rng), " "});
        text.insert(at, piece);
        break;
    }
    case 4: {  // one value replaced
        const auto spans = tokenSpans(text);
        if (!spans.empty()) {
            const auto& s = spans[static_cast<std::size_t>(rng.below(spans.size()))];
            const std::string value = rng.chance(0.5) ? brokenRealText(rng)
                                      : rng.chance(0.5) ? edgeRealText(rng)
                                                        : edgeIntegerText(rng);
            text.replace(s.first, s.second - s.first, value);
        }
        break;
    }
    case 5:
    // Two of the eleven draws lead here, which makes a damaged count twice as likely as any other
    // single kind.
    case 6:
        text = damageCount(rng, name, text);
        break;
    case 7:
        text = changeLineEnds(rng, text);
        break;
    case 8:
        text = doubleOrDropLine(rng, text);
        break;
    case 9:  // lines added at the end
        for (int k = static_cast<int>(rng.range(1, 3)); k > 0; --k) {
            text += junkLine(rng) + "\r\n";
        }
        break;
    default:  // the last line end taken away
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        break;
    }
    return text;
}

std::string damage(Rng& rng, const char* name, std::string text)
{
    const int steps = static_cast<int>(rng.range(1, 3));
    for (int step = 0; step < steps; ++step) {
        // Each step works on the result of the one before, so damages pile up and may also cancel
        // out.
        text = damageOnce(rng, name, std::move(text));
    }
    return text;
}

std::string garbage(Rng& rng)
{
    std::string text;
    const int lines = static_cast<int>(rng.range(1, 12));
    for (int k = 0; k < lines; ++k) {
        switch (rng.below(4)) {
        case 0:
            text += integerText(rng, rng.range(-100, 100));
            break;
        case 1:
            text += realText(rng, rng.real(-1e10, 1e10));
            text += " ";
            text += realText(rng, rng.real(-1, 1));
            break;
        case 2:
            text += junkLine(rng);
            break;
        default:
            text += randomBytes(rng, static_cast<std::size_t>(rng.range(0, 80)), false);
            break;
        }
        text += rng.chance(0.7) ? "\r\n" : "\n";
    }
    return text;
}

std::optional<std::string> someDataFile(Rng& rng, const std::string& valid, const char* name)
{
    // The weights add up to 100 and so read as percentages: 25 absent, 7 empty, 38 valid, 25
    // damaged, 5 garbage.
    switch (rng.weighted({25, 7, 38, 25, 5})) {
    case 0:
        return std::nullopt;
    case 1:
        return std::string();
    case 2:
        return valid;
    case 3:
        return damage(rng, name, valid);
    default:
        return garbage(rng);
    }
}

}  // namespace

FileSet makeBeforeFiles(Rng& rng, Scratch& scratch)
{
    FileSet files;
    const auto put = [&](const char* name, const std::optional<std::string>& content) {
        // An absent file gets no entry, while an empty one is entered with no content.
        if (content) files[name] = *content;
    };
    // The valid text is drawn and written before someDataFile chooses, even if it is then dropped.
    // Reordering these steps changes which random draws feed which file.
    put(kMaterialsFile, someDataFile(rng, scratch.written(randomMaterials(rng)), kMaterialsFile));
    put(kLaminateFile, someDataFile(rng, scratch.written(randomLaminate(rng)), kLaminateFile));
    put(kLoadsFile, someDataFile(rng, scratch.written(randomLoads(rng)), kLoadsFile));
    // Half the sets have no earlier report, 30 in 100 have a short one, and 20 in 100 have up to
    // 300 random bytes in its place.
    switch (rng.weighted({50, 30, 20})) {
    case 1:
        put(kReportFile, "                 ***PROGRAM KELDRIM*****\r\n\r\n an earlier report\r\n");
        break;
    case 2:
        put(kReportFile, randomBytes(rng, static_cast<std::size_t>(rng.range(0, 300)), false));
        break;
    default:
        break;
    }
    return files;
}

}  // namespace keldrim::fuzz
