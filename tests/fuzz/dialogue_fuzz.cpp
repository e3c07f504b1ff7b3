// keldrim_dialogue_fuzz: runs the real keldrim thousands of times with
// generated answer scripts and data files, and checks what must hold after
// every run, however wrong the answers or the files were.
//
//   short form (run by ctest):   keldrim_dialogue_fuzz --runs 300
//   long form, on demand:        build/tests/keldrim_dialogue_fuzz --runs 20000
//   another session:             ... --seed 7 --runs 20000
//   replay one run:              ... --seed S --index I [--keep DIR]
//
// Options: --seed N (default 20261216), --runs N (default 300), --index I (only
// run I), --keep DIR (write the stdin, the files before and after, stdout and
// stderr of every failing run, or of the --index run, into DIR/run-I/),
// --verbose (one line per run). The program under test is the build's keldrim,
// or the one named by the environment variable KELDRIM_PROGRAM.
//
// Every run is made from the seed and its index alone, so a failure is
// replayed with --seed and --index. On a failure the seed, the index, the
// standard input and the files the run started with are printed; bytes that
// are not printable appear as \r, \n, \t, \0 or \xHH, a backslash as \\, a
// brace as \{, and a byte repeated N >= 16 times as {N x 'c'}.
//
// What every run must show:
//  - the program ends within a second, with status 0 or 1, never by a signal;
//  - status 0: answer.txt begins with the report banner, and the console shows
//    the report (everything from its materials heading on) as one block,
//    followed by the closing lines and the pause prompt; nothing on stderr;
//  - status 1: one line on stderr beginning "keldrim: ", answer.txt as before;
//  - every line on the console and in answer.txt ends with CR LF;
//  - each data file is what the answers lead to: as before the run, created
//    empty when the dialogue opened an absent file, or written whole with
//    what the dialogue confirmed; a written file reads back with the
//    program's own reader and is exactly what its writer makes of that;
//  - the status is the one the answers lead to (0 exactly when the report is
//    reached);
//  - nothing else is left in the directory, and every file has the
//    permissions a plain create gives.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data_files.h"
#include "dialogue.h"
#include "fuzz_random.h"
#include "input/input.h"
#include "text/run_ended.h"
#include "run_program.h"
#include "text_diff.h"

namespace {

namespace fs = std::filesystem;
using namespace keldrim::fuzz;
using keldrim::testing::firstDifference;
using keldrim::testing::RunResult;

// A run that does not end is what the limit catches. A sanitizer build runs
// every run many times slower (the general solution's linear algebra most of
// all, unoptimised), so it allows ten times as long.
#if defined(KELDRIM_SANITIZED_BUILD)
constexpr double kTimeLimitSeconds = 10.0;
#else
constexpr double kTimeLimitSeconds = 1.0;
#endif
constexpr std::string_view kBanner = "                 ***PROGRAM KELDRIM*****\r\n";
constexpr std::string_view kReportStart = "\r\n\r\n   THE ";
constexpr std::string_view kClosingLines =
    "   \r\n   \r\n JOB ENDED NORMALLY\r\n RESULTS SAVED IN FILE \"Answer.txt\"\r\n";

struct Options {
    std::uint64_t seed = 20261216;
    std::uint64_t runs = 300;
    std::optional<std::uint64_t> index;
    std::optional<fs::path> keep;
    bool verbose = false;
};

// ---------------------------------------------------------------------------
// Showing bytes

std::string escaped(std::string_view bytes, bool breakLines = false)
{
    std::string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        std::size_t run = 1;
        while (i + run < bytes.size() && bytes[i + run] == bytes[i]) ++run;
        std::string one;
        switch (c) {
        case '\r': one = "\\r"; break;
        case '\n': one = "\\n"; break;
        case '\t': one = "\\t"; break;
        case '\0': one = "\\0"; break;
        case '\\': one = "\\\\"; break;
        case '{': one = "\\{"; break;
        default:
            if (c >= 32 && c < 127) {
                one = std::string(1, static_cast<char>(c));
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                one = hex;
            }
        }
        if (run >= 16) {
            out += "{" + std::to_string(run) + " x '" + one + "'}";
            i += run;
        } else {
            out += one;
            ++i;
        }
        if (breakLines && c == '\n' && i < bytes.size()) out += "\n      | ";
    }
    return out;
}

std::string describeFile(const FileSet& files, const std::string& name)
{
    const auto it = files.find(name);
    if (it == files.end()) return "absent";
    return std::to_string(it->second.size()) + " bytes \"" + escaped(it->second) + "\"";
}

// ---------------------------------------------------------------------------
// One run

struct RunOutcome {
    std::vector<std::string> failures;
    std::string endedAt;
    std::int32_t kind = 0;
    int status = -1;
    double seconds = 0;
};

class Checker {
public:
    Checker(const std::string& input, const std::vector<std::size_t>& lineStarts,
            const GeneratedRun& run, const FileSet& before, const FileSet& after,
            const RunResult& result, Scratch& scratch, const fs::path& dir)
        : input_(input), starts_(lineStarts), run_(run), before_(before), after_(after),
          result_(result), scratch_(scratch), dir_(dir)
    {
    }

    std::vector<std::string> check()
    {
        if (!ended()) return failures_;
        checkStatus();
        checkLineEnds("stdout", result_.out);
        if (result_.status == 0) checkReport();
        if (result_.status == 1) checkFailedRun();
        checkDataFile(kMaterialsFile, run_.prediction.materials);
        checkDataFile(kLaminateFile, run_.prediction.laminate);
        checkDataFile(kLoadsFile, run_.prediction.loads);
        checkReadBack();
        return failures_;
    }

private:
    void fail(std::string message) { failures_.push_back(std::move(message)); }

    // Whether the line was typed before the input ends (its first byte is there).
    bool reached(const std::optional<std::size_t>& line) const
    {
        return line && *line < starts_.size() && starts_[*line] < input_.size();
    }

    bool ended()
    {
        if (result_.timedOut) {
            fail("the program did not end within " + std::to_string(kTimeLimitSeconds) + " s");
            return false;
        }
        if (result_.signal != 0) {
            fail("the program was ended by signal " + std::to_string(result_.signal));
            return false;
        }
        if (result_.status != 0 && result_.status != 1) {
            fail("exit status " + std::to_string(result_.status) + ", expected 0 or 1");
            return false;
        }
        return true;
    }

    void checkStatus()
    {
        const int expected = reached(run_.prediction.reportLine) ? 0 : 1;
        if (result_.status != expected) {
            fail("exit status " + std::to_string(result_.status) + ", but the answers lead to " +
                 std::to_string(expected) + " (the dialogue model ended at: " +
                 run_.prediction.endedAt + ")");
        }
    }

    void checkLineEnds(const char* what, const std::string& text)
    {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool lf = text[i] == '\n';
            const bool cr = text[i] == '\r';
            if ((lf && (i == 0 || text[i - 1] != '\r')) ||
                (cr && (i + 1 == text.size() || text[i + 1] != '\n'))) {
                fail(std::string(what) + ": a line that does not end with CR LF, at byte " +
                     std::to_string(i) + ": \"..." +
                     escaped(std::string_view(text).substr(i < 60 ? 0 : i - 60, 80)) + "\"");
                return;
            }
        }
        if (!text.empty() && !text.ends_with("\r\n")) {
            fail(std::string(what) + ": the last line has no CR LF");
        }
    }

    void checkReport()
    {
        const auto report = after_.find(kReportFile);
        if (report == after_.end()) {
            fail("status 0 but no answer.txt");
            return;
        }
        const std::string& text = report->second;
        checkLineEnds("answer.txt", text);
        if (!text.starts_with(kBanner)) {
            fail("answer.txt does not begin with the banner line: \"" +
                 escaped(std::string_view(text).substr(0, 60)) + "\"");
        }
        const std::size_t start = text.find(kReportStart);
        if (start == std::string::npos) {
            fail("answer.txt holds no materials heading: the report is not complete");
            return;
        }
        const std::string block = text.substr(start) + std::string(kClosingLines);
        const std::size_t at = result_.out.find(block);
        if (at == std::string::npos) {
            fail("the console does not show the report (from its materials heading on) as one "
                 "block followed by the closing lines");
        } else {
            // After the closing lines: the pause prompt, one line, and nothing more.
            const std::string rest = result_.out.substr(at + block.size());
            if (rest.empty() || rest.find("\r\n") != rest.size() - 2) {
                fail("after the closing lines the console shows \"" + escaped(rest) +
                     "\", expected the one-line pause prompt");
            }
        }
        // A normal run writes on standard error only whole warning lines,
        // none of them with a difference that is not a number.
        std::size_t line = 0;
        while (line < result_.err.size()) {
            const std::size_t end = result_.err.find('\n', line);
            const std::string text = result_.err.substr(line, end == std::string::npos
                                                                  ? std::string::npos
                                                                  : end - line);
            if (end == std::string::npos || text.rfind("keldrim: warning: ", 0) != 0 ||
                text.find("nan %") != std::string::npos || text.find("inf %") != std::string::npos) {
                fail("status 0 but stderr holds \"" + escaped(result_.err) + "\"");
                break;
            }
            line = end + 1;
        }
    }

    void checkFailedRun()
    {
        const std::string& err = result_.err;
        if (!err.starts_with("keldrim: ") || err.find('\n') != err.size() - 1) {
            fail("status 1: stderr must hold one line beginning \"keldrim: \", it holds \"" +
                 escaped(err) + "\"");
        }
        if (describeFile(after_, kReportFile) != describeFile(before_, kReportFile)) {
            fail("status 1 but answer.txt changed: before " + describeFile(before_, kReportFile) +
                 ", after " + describeFile(after_, kReportFile));
        }
    }

    // The data file is exactly what the answers lead to.
    void checkDataFile(const char* name, const FilePrediction& prediction)
    {
        std::optional<std::string> expected;
        std::string why;
        const auto before = before_.find(name);
        if (reached(prediction.writeLine)) {
            expected = prediction.written;
            why = "written with the confirmed values";
        } else if (before != before_.end()) {
            expected = before->second;
            why = "as before the run";
        } else if (reached(prediction.openLine)) {
            expected = std::string();
            why = "created empty when it was opened to read";
        } else {
            why = "absent, as before the run";
        }
        const auto after = after_.find(name);
        if (!expected) {
            if (after != after_.end()) {
                fail(std::string(name) + " should be " + why + ", but it holds " +
                     describeFile(after_, name));
            }
            return;
        }
        if (after == after_.end()) {
            fail(std::string(name) + " should be " + why + ", but it is absent");
        } else if (after->second != *expected) {
            fail(std::string(name) + " should be " + why + "; " +
                 firstDifference(*expected, after->second));
        }
    }

    // A data file the run wrote (or any, after a normal end) reads back with
    // the program's own reader, in the run's directory, and is exactly what
    // the program's writer makes of what was read.
    void checkReadBack()
    {
        std::optional<std::int32_t> materialCount;
        for (const char* name : kDataFiles) {
            const auto after = after_.find(name);
            if (after == after_.end()) continue;
            const auto before = before_.find(name);
            const bool rewritten = before == before_.end() ? !after->second.empty()
                                                           : before->second != after->second;
            if (!rewritten && result_.status != 0) continue;
            const std::string file = name;
            std::string back;
            bool usable = false;
            try {
                WorkingDirectory here(dir_);
                if (file == kMaterialsFile) {
                    keldrim::MaterialTable m;
                    usable = keldrim::readMaterialsFile(m);
                    if (usable) materialCount = m.materialCount;
                    if (usable) back = scratch_.written(m);
                } else if (file == kLaminateFile) {
                    if (!materialCount) {
                        keldrim::MaterialTable m;
                        const bool readable = fs::exists(kMaterialsFile) && [&] {
                            try {
                                return keldrim::readMaterialsFile(m);
                            } catch (const keldrim::RunEnded&) {
                                return false;
                            }
                        }();
                        if (!readable) {
                            fail("LAMINATE not read back: it needs the material count of "
                                 "PPROPS, which cannot be read back");
                            continue;
                        }
                        materialCount = m.materialCount;
                    }
                    keldrim::PlyStack p;
                    usable = keldrim::readLaminateFile(p, *materialCount);
                    if (usable) back = scratch_.written(p);
                } else {
                    keldrim::LoadCase l;
                    usable = keldrim::readLoadsFile(l);
                    if (usable) back = scratch_.written(l);
                }
            } catch (const keldrim::RunEnded& e) {
                fail(file + " cannot be read back: " + e.what());
                continue;
            }
            if (!usable) {
                fail(file + " was written but its reader finds no usable file in it");
            } else if (back != after->second) {
                fail(file + " reads back, but is not what the writer makes of it; " +
                     firstDifference(back, after->second));
            }
        }
    }

    const std::string& input_;
    const std::vector<std::size_t>& starts_;
    const GeneratedRun& run_;
    const FileSet& before_;
    const FileSet& after_;
    const RunResult& result_;
    Scratch& scratch_;
    fs::path dir_;
    std::vector<std::string> failures_;
};

// The files the run left, and complaints about anything that should not be there.
FileSet collectAfter(const fs::path& dir, mode_t umaskBits, std::vector<std::string>& failures)
{
    FileSet files;
    const mode_t plainCreate = 0666 & ~umaskBits;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        const bool known = name == kMaterialsFile || name == kLaminateFile || name == kLoadsFile ||
                           name == kReportFile;
        if (!known) {
            failures.push_back("the run left \"" + escaped(name) + "\" in its directory");
            continue;
        }
        if (!entry.is_regular_file()) {
            failures.push_back(name + " is not a regular file");
            continue;
        }
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) == 0 && (info.st_mode & 0777) != plainCreate) {
            char modes[64];
            std::snprintf(modes, sizeof modes, "%03o, expected %03o",
                          static_cast<unsigned>(info.st_mode & 0777),
                          static_cast<unsigned>(plainCreate));
            failures.push_back(name + " has permissions " + modes);
        }
        files[name] = keldrim::testing::readFile(entry.path());
    }
    return files;
}

void keepRun(const fs::path& root, std::uint64_t index, const std::string& input,
             const FileSet& before, const FileSet& after, const RunResult& result)
{
    const fs::path dir = root / ("run-" + std::to_string(index));
    fs::create_directories(dir / "before");
    fs::create_directories(dir / "after");
    keldrim::testing::writeFile(dir / "stdin.txt", input);
    for (const auto& [name, content] : before) keldrim::testing::writeFile(dir / "before" / name, content);
    for (const auto& [name, content] : after) keldrim::testing::writeFile(dir / "after" / name, content);
    keldrim::testing::writeFile(dir / "stdout.txt", result.out);
    keldrim::testing::writeFile(dir / "stderr.txt", result.err);
}

RunOutcome runOne(const Options& options, std::uint64_t index, Scratch& scratch, mode_t umaskBits)
{
    Rng rng(runSeed(options.seed, index));
    const FileSet before = makeBeforeFiles(rng, scratch);
    const GeneratedRun run = generateRun(rng, scratch, before);
    std::string input = run.script.bytes();
    const std::vector<std::size_t> starts = run.script.lineStarts();
    if (rng.chance(0.2)) {
        input.resize(static_cast<std::size_t>(rng.below(input.size() + 1)));  // cut off anywhere
    }

    keldrim::testing::TempDir dir;
    for (const auto& [name, content] : before) keldrim::testing::writeFile(dir.path() / name, content);
    const RunResult result =
        keldrim::testing::runProgram(keldrim::testing::programPath(), dir.path(), input,
                                     kTimeLimitSeconds);

    RunOutcome outcome;
    outcome.endedAt = run.prediction.endedAt;
    outcome.kind = run.prediction.kind;
    outcome.status = result.timedOut || result.signal != 0 ? -1 : result.status;
    outcome.seconds = result.seconds;
    const FileSet after = collectAfter(dir.path(), umaskBits, outcome.failures);
    Checker checker(input, starts, run, before, after, result, scratch, dir.path());
    for (std::string& f : checker.check()) outcome.failures.push_back(std::move(f));

    if (!outcome.failures.empty()) {
        std::ostringstream out;
        out << "FAIL run " << index << " of seed " << options.seed << " (replay: --seed "
            << options.seed << " --index " << index << ")\n";
        for (const std::string& f : outcome.failures) out << "  - " << f << "\n";
        out << "  status " << result.status << ", signal " << result.signal << ", "
            << (result.timedOut ? "timed out" : "ended") << " after " << result.seconds
            << " s; the dialogue model ended at: " << run.prediction.endedAt << "\n";
        out << "  stderr: \"" << escaped(result.err) << "\"\n";
        out << "  stdout, last 600 bytes: \""
            << escaped(std::string_view(result.out).substr(result.out.size() > 600 ? result.out.size() - 600 : 0))
            << "\"\n";
        out << "  stdin, " << input.size() << " bytes:\n      | " << escaped(input, true) << "\n";
        for (const char* name : {kMaterialsFile, kLaminateFile, kLoadsFile, kReportFile}) {
            out << "  before " << name << ": " << describeFile(before, name) << "\n";
        }
        std::cout << out.str() << std::flush;
    }
    if (options.keep && (!outcome.failures.empty() || options.index)) {
        keepRun(*options.keep, index, input, before, after, result);
    }
    return outcome;
}

std::optional<std::uint64_t> number(const char* text)
{
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0') return std::nullopt;
    return value;
}

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--keep" && hasValue) {
            options.keep = fs::absolute(argv[++i]);
        } else if ((arg == "--seed" || arg == "--runs" || arg == "--index") && hasValue) {
            const std::optional<std::uint64_t> value = number(argv[++i]);
            if (!value) return false;
            if (arg == "--seed") options.seed = *value;
            if (arg == "--runs") options.runs = *value;
            if (arg == "--index") options.index = *value;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << "usage: keldrim_dialogue_fuzz [--seed N] [--runs N] [--index I] [--keep DIR] "
                     "[--verbose]\n";
        return 2;
    }
    const mode_t umaskBits = ::umask(0);
    ::umask(umaskBits);

    Scratch scratch;
    const std::uint64_t first = options.index ? *options.index : 0;
    const std::uint64_t last = options.index ? *options.index + 1 : options.runs;
    std::vector<std::uint64_t> failed;
    std::map<std::string, int> endings;
    std::map<std::int32_t, int> kinds;
    int normalEnds = 0;
    double slowest = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t index = first; index < last; ++index) {
        const RunOutcome outcome = runOne(options, index, scratch, umaskBits);
        if (!outcome.failures.empty()) failed.push_back(index);
        ++endings[outcome.endedAt];
        if (outcome.status == 0) {
            ++normalEnds;
            ++kinds[outcome.kind];
        }
        slowest = std::max(slowest, outcome.seconds);
        if (options.verbose) {
            std::cout << "run " << index << ": status " << outcome.status << ", "
                      << outcome.seconds << " s, model ended at " << outcome.endedAt
                      << (outcome.failures.empty() ? "" : "  FAILED") << "\n";
        }
    }
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::cout << "keldrim_dialogue_fuzz: seed " << options.seed << ", runs " << first << ".."
              << (last == 0 ? 0 : last - 1) << " (" << (last - first) << " runs, " << total
              << " s, slowest run " << slowest << " s)\n";
    std::cout << "  normal ends (status 0): " << normalEnds << "; by loading case:";
    for (const auto& [kind, n] : kinds) std::cout << " " << kind << ":" << n;
    std::cout << "\n  where the answers took the runs:\n";
    for (const auto& [where, n] : endings) std::cout << "    " << n << "  " << where << "\n";
    if (failed.empty()) {
        std::cout << "  no failures\n";
        return 0;
    }
    std::cout << "  " << failed.size() << " failing runs:";
    for (std::uint64_t i : failed) std::cout << " " << i;
    std::cout << "\n";
    return 1;
}
