// Generated answer scripts for whole runs, and what each script must do.
//
// The generator plays the user: for every question of the dialogue it types a
// plausible answer, a wrong one, or stops typing, chosen by the random engine.
// Alongside it keeps a model of where the program is in its dialogue: every
// answer is taken apart by the program's own free-form reader, exactly as the
// program will take it, and the data files are read by the program's own
// readers, so the generator knows which question comes next and can keep a
// run going deep. From the model come the predictions the fuzzer checks: which
// line of the script makes the program open, write or leave each data file,
// what it writes, and whether the report is reached.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data_files.h"
#include "fuzz_random.h"

namespace keldrim::fuzz {

enum class LineEnd { LF, CRLF, None };

struct ScriptLine {
    std::string content;  // never holds a line feed
    LineEnd end = LineEnd::LF;
};

// The answers of one run, line by line.
struct Script {
    std::vector<ScriptLine> lines;

    std::string bytes() const;
    // Offset of each line's first byte in bytes().
    std::vector<std::size_t> lineStarts() const;
};

// What happens to one data file, by the line of the script that causes it.
struct FilePrediction {
    std::optional<std::size_t> openLine;   // the Y answer after which the file is opened to read
    std::optional<std::size_t> writeLine;  // the confirming Y after which it is written
    std::string written;                   // what is written then
};

struct Prediction {
    FilePrediction materials, laminate, loads;
    std::optional<std::size_t> reportLine;  // the last print answer; the report follows it
    std::string endedAt;                    // where the model's run ended, for the summary
    std::int32_t kind = 0;                  // the confirmed loading case, 0 when not reached
};

struct GeneratedRun {
    Script script;
    Prediction prediction;
};

// One run's answers for a directory that starts with `before`.
GeneratedRun generateRun(Rng& rng, Scratch& scratch, const FileSet& before);

}  // namespace keldrim::fuzz
