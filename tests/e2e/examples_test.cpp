// The ready answer files of examples/ and the documents that quote them.
//
// examples/NAME.txt is a whole answer file, run as a user runs it
// (build/keldrim < examples/NAME.txt in an empty directory); examples/NAME.expected/
// holds what that run must give, byte for byte: console.txt, the files left
// (PPROPS, LAMINATE, PLOADS, answer.txt; a file missing there must be absent) and
// stderr.txt when the run writes anything on standard error: the warnings that
// follow a normal run's report ("keldrim: warning: ..."), or the error line of
// a run that ends early, which is then its last line and makes the exit status
// 1 (otherwise 0).
//
// The user's guide and the README quote these runs. A quotation is tied to its
// example by an HTML comment on the line before it, which the rendered page
// does not show:
//   <!-- answers NAME -->     the next block is examples/NAME.txt, whole
//   <!-- file NAME FILE -->   the next block is the file FILE that NAME leaves
//                             (trailing blanks aside, which carry no meaning)
//   <!-- output NAME -->      every line of the next block is a line the run
//                             prints (console or a file), in the same order
//   <!-- prompts NAME -->     the code spans of the second column of the next
//                             table are texts of NAME's console, in that order
//   <!-- figures NAME X Y --> X and Y are printed by NAME and quoted in the text
// In the guide, besides, every number in the report's exponent form must be one
// that some example prints.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "param_name.h"
#include "run_program.h"
#include "text_diff.h"

namespace keldrim::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = KELDRIM_SOURCE_ROOT;
const fs::path kExamples = kRoot / "examples";
constexpr const char* kProgramFiles[] = {"PPROPS", "LAMINATE", "PLOADS", "answer.txt"};
constexpr const char* kOutputs[] = {"console.txt", "answer.txt", "PPROPS",
                                    "LAMINATE",    "PLOADS",     "stderr.txt"};

std::vector<std::string> exampleNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(kExamples, ec)) {
        const fs::path p = entry.path();
        if (entry.is_regular_file() && p.extension() == ".txt") {
            names.push_back(p.stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

fs::path expectedDir(const std::string& name)
{
    return kExamples / (name + ".expected");
}

std::string withoutCarriageReturns(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

std::string rightTrimmed(std::string line)
{
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) {
        line.pop_back();
    }
    return line;
}

std::vector<std::string> plainLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(withoutCarriageReturns(text));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(rightTrimmed(line));
    }
    return lines;
}

// What the example's run printed and wrote, as recorded, one text per output.
std::vector<std::string> recordedOutputs(const std::string& name)
{
    std::vector<std::string> texts;
    for (const char* output : kOutputs) {
        const fs::path file = expectedDir(name) / output;
        if (fs::is_regular_file(file)) {
            texts.push_back(readFile(file));
        }
    }
    return texts;
}

// ---------------------------------------------------------------------------
// Each answer file, run in an empty directory, gives its recorded results.

class Example : public ::testing::TestWithParam<std::string> {};

TEST_P(Example, RunGivesTheRecordedResults)
{
    const std::string name = GetParam();
    const fs::path expected = expectedDir(name);
    ASSERT_TRUE(fs::is_regular_file(expected / "console.txt")) << "no " << expected / "console.txt";

    TempDir work;
    const RunResult r = runProgram(programPath(), work.path(), readFile(kExamples / (name + ".txt")));
    ASSERT_FALSE(r.timedOut) << "the run did not end";
    ASSERT_EQ(r.signal, 0) << "killed by signal " << r.signal;

    const fs::path stderrFile = expected / "stderr.txt";
    const std::string wantErr =
        fs::is_regular_file(stderrFile) ? readFile(stderrFile) : std::string();
    const std::size_t lastLine = wantErr.rfind('\n', wantErr.size() < 2 ? 0 : wantErr.size() - 2);
    const std::string last = wantErr.substr(lastLine == std::string::npos ? 0 : lastLine + 1);
    const bool endsEarly = !wantErr.empty() && last.rfind("keldrim: warning: ", 0) != 0;
    EXPECT_EQ(r.status, endsEarly ? 1 : 0) << "stderr: " << r.err;
    EXPECT_EQ(r.err, wantErr);

    const std::string consoleDiff = firstDifference(readFile(expected / "console.txt"), r.out);
    EXPECT_TRUE(consoleDiff.empty()) << "console: " << consoleDiff;

    std::set<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(work.path())) {
        left.insert(entry.path().filename().string());
    }
    for (const char* file : kProgramFiles) {
        const bool wanted = fs::is_regular_file(expected / file);
        EXPECT_EQ(left.erase(file) == 1, wanted)
            << file << (wanted ? " missing after the run" : " must not exist after the run");
        if (wanted && fs::is_regular_file(work.path() / file)) {
            const std::string diff =
                firstDifference(readFile(expected / file), readFile(work.path() / file));
            EXPECT_TRUE(diff.empty()) << file << ": " << diff;
        }
    }
    for (const std::string& other : left) {
        ADD_FAILURE() << "unexpected file left in the working directory: " << other;
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, Example, ::testing::ValuesIn(exampleNames()), paramNameOf);

// Every answer file has its recorded results and its line in examples/README.md,
// and every recorded folder its answer file.
TEST(Examples, EveryExampleIsRecordedAndListed)
{
    const std::vector<std::string> names = exampleNames();
    ASSERT_FALSE(names.empty()) << "no answer files in " << kExamples;
    const std::string index = readFile(kExamples / "README.md");
    for (const std::string& name : names) {
        EXPECT_TRUE(fs::is_directory(expectedDir(name))) << name << ": no " << name << ".expected";
        EXPECT_NE(index.find("`" + name + ".txt`"), std::string::npos)
            << name << ".txt is not listed in examples/README.md";
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(kExamples)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".expected";
        if (entry.is_directory() && file.size() > suffix.size() &&
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0) {
            const std::string name = file.substr(0, file.size() - suffix.size());
            EXPECT_TRUE(fs::is_regular_file(kExamples / (name + ".txt")))
                << file << " has no answer file " << name << ".txt";
        }
    }
}

// ---------------------------------------------------------------------------
// The documents' quotations of the examples.

struct Marker {
    std::string kind;                // answers, file, output, prompts, figures
    std::vector<std::string> words;  // what follows the kind
    std::size_t line = 0;            // index of the marker's line
};

std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

std::vector<Marker> markersIn(const std::vector<std::string>& lines)
{
    static const std::regex kMarker(R"(^<!-- (answers|file|output|prompts|figures) (.*) -->$)");
    std::vector<Marker> markers;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch m;
        if (std::regex_match(lines[i], m, kMarker)) {
            markers.push_back({m[1].str(), wordsOf(m[2].str()), i});
        }
    }
    return markers;
}

// The block after line `from`: a fenced one, or one indented by four blanks.
std::vector<std::string> blockAfter(const std::vector<std::string>& lines, std::size_t from)
{
    std::size_t i = from + 1;
    while (i < lines.size() && lines[i].empty()) {
        ++i;
    }
    std::vector<std::string> block;
    if (i < lines.size() && lines[i].rfind("```", 0) == 0) {
        for (++i; i < lines.size() && lines[i].rfind("```", 0) != 0; ++i) {
            block.push_back(lines[i]);
        }
        return block;
    }
    for (; i < lines.size() && (lines[i].empty() || lines[i].rfind("    ", 0) == 0); ++i) {
        block.push_back(lines[i].empty() ? std::string() : lines[i].substr(4));
    }
    while (!block.empty() && block.back().empty()) {
        block.pop_back();
    }
    return block;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// True when `wanted` (blank lines skipped) occurs, in order, among `lines`.
bool inOrder(const std::vector<std::string>& wanted, const std::vector<std::string>& lines,
             std::string& missing)
{
    std::size_t at = 0;
    for (const std::string& w : wanted) {
        if (w.empty()) {
            continue;
        }
        const auto found = std::find(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(), w);
        if (found == lines.end()) {
            missing = w;
            return false;
        }
        at = static_cast<std::size_t>(found - lines.begin()) + 1;
    }
    return true;
}

// The code spans of the second column of the table that follows line `from`.
std::vector<std::string> promptColumn(const std::vector<std::string>& lines, std::size_t from)
{
    static const std::regex kSpan("`([^`]+)`");
    std::size_t i = from + 1;
    while (i < lines.size() && lines[i].empty()) {
        ++i;
    }
    std::vector<std::string> spans;
    for (; i < lines.size() && lines[i].rfind('|', 0) == 0; ++i) {
        std::vector<std::string> cells;
        std::istringstream row(lines[i].substr(1));
        for (std::string cell; std::getline(row, cell, '|');) {
            cells.push_back(cell);
        }
        if (cells.size() < 2) {
            continue;
        }
        for (std::sregex_iterator it(cells[1].begin(), cells[1].end(), kSpan), end; it != end; ++it) {
            spans.push_back((*it)[1].str());
        }
    }
    return spans;
}

void checkMarker(const std::string& document, const std::vector<std::string>& lines,
                 const Marker& marker)
{
    const std::string where = document + ":" + std::to_string(marker.line + 1) + ": ";
    ASSERT_FALSE(marker.words.empty()) << where << "a marker without an example";
    const std::string& name = marker.words[0];
    ASSERT_TRUE(fs::is_regular_file(kExamples / (name + ".txt"))) << where << "no example " << name;

    if (marker.kind == "answers") {
        const std::string diff =
            firstDifference(readFile(kExamples / (name + ".txt")), joined(blockAfter(lines, marker.line)));
        EXPECT_TRUE(diff.empty()) << where << "not the answer file " << name << ".txt: " << diff;
    } else if (marker.kind == "file") {
        ASSERT_EQ(marker.words.size(), 2U) << where << "file marker needs NAME and FILE";
        const fs::path file = expectedDir(name) / marker.words[1];
        ASSERT_TRUE(fs::is_regular_file(file)) << where << name << " leaves no " << marker.words[1];
        std::vector<std::string> block;
        for (const std::string& line : blockAfter(lines, marker.line)) {
            block.push_back(rightTrimmed(line));
        }
        const std::string diff = firstDifference(joined(plainLines(readFile(file))), joined(block));
        EXPECT_TRUE(diff.empty()) << where << "not the " << marker.words[1] << " of " << name << ": "
                                  << diff;
    } else if (marker.kind == "output") {
        const std::vector<std::string> block = blockAfter(lines, marker.line);
        ASSERT_FALSE(block.empty()) << where << "no block after the marker";
        std::vector<std::string> wanted;
        for (const std::string& line : block) {
            wanted.push_back(rightTrimmed(line));
        }
        // The console holds the whole report; a data file or the error line
        // may be quoted on its own. The message names what the console lacks.
        bool found = false;
        std::string missing;
        std::string ignored;
        for (const std::string& text : recordedOutputs(name)) {
            found = found || inOrder(wanted, plainLines(text), missing.empty() ? missing : ignored);
        }
        EXPECT_TRUE(found) << where << "not printed, in this order, by " << name
                           << " (first line missing from its console: \"" << missing << "\")";
    } else if (marker.kind == "prompts") {
        const std::vector<std::string> spans = promptColumn(lines, marker.line);
        ASSERT_FALSE(spans.empty()) << where << "no prompts in the table after the marker";
        const std::string console = withoutCarriageReturns(readFile(expectedDir(name) / "console.txt"));
        std::size_t at = 0;
        for (const std::string& span : spans) {
            const std::size_t found = console.find(span, at);
            EXPECT_NE(found, std::string::npos)
                << where << "\"" << span << "\" is not on the console of " << name
                << " after the prompt before it";
            if (found != std::string::npos) {
                at = found + span.size();
            }
        }
    } else {
        std::string outputs;
        for (const std::string& text : recordedOutputs(name)) {
            outputs += text;
        }
        std::string prose;
        for (const std::string& line : lines) {
            if (line.rfind("<!--", 0) != 0) {
                prose += line + "\n";
            }
        }
        for (std::size_t i = 1; i < marker.words.size(); ++i) {
            const std::string& figure = marker.words[i];
            EXPECT_NE(outputs.find(figure), std::string::npos)
                << where << figure << " is not printed by " << name;
            EXPECT_NE(prose.find(figure), std::string::npos)
                << where << figure << " is listed but not quoted";
        }
    }
}

class Document : public ::testing::TestWithParam<std::string> {};

TEST_P(Document, QuotationsAreWhatTheExamplesPrint)
{
    const std::vector<std::string> lines = plainLines(readFile(kRoot / GetParam()));
    const std::vector<Marker> markers = markersIn(lines);
    ASSERT_FALSE(markers.empty()) << GetParam() << " quotes no example";
    for (const Marker& marker : markers) {
        checkMarker(GetParam(), lines, marker);
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, Document,
                         ::testing::Values("docs/guide.md", "docs/running.md", "README.md"),
                         paramNameOf);

// A number in the report's exponent form (0.138320E-03, -.151853E+05) that the
// guide quotes is one that an example prints; and the guide names every example.
TEST(Guide, EveryPrintedFigureComesFromAnExampleAndEveryExampleIsShown)
{
    const std::string guide = readFile(kRoot / "docs" / "guide.md");
    std::string outputs;
    for (const std::string& name : exampleNames()) {
        for (const std::string& text : recordedOutputs(name)) {
            outputs += text;
        }
        EXPECT_NE(guide.find(name + ".txt"), std::string::npos)
            << "the guide does not show examples/" << name << ".txt";
    }
    static const std::regex kFigure(R"(-?0?\.[0-9]+E[+-][0-9][0-9])");
    for (std::sregex_iterator it(guide.begin(), guide.end(), kFigure), end; it != end; ++it) {
        EXPECT_NE(outputs.find(it->str()), std::string::npos)
            << "the guide quotes " << it->str() << ", which no example prints";
    }
}

}  // namespace
}  // namespace keldrim::testing
