// The report: answer.txt and, block for block, the same report on the console.
#pragma once

#include "text/console.h"
#include "text/files.h"
#include "text/line_sink.h"
#include "state/analysis_state.h"

namespace keldrim {

// Writes each block to the report file and to the console.
class ReportWriter : public LineSink {
public:
    ReportWriter(ReplacementFile& file, Console& console) : file_(file), console_(console) {}

    void write(std::string_view lines) override
    {
        file_.write(lines);
        console_.write(lines);
    }
    void fileOnly(const RecordLayout& layout) { file_.print(layout); }

private:
    ReplacementFile& file_;
    Console& console_;
};

// Writes the whole report; answer.txt is replaced whole at the end.
void OUTPUT(const AnalysisState& state, Console& console);

// The result section of the loading case, the report's last part.
void writeResultSection(const AnalysisState& state, ReportWriter& report);

}  // namespace keldrim
