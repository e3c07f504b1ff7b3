// The report: answer.txt and the same report on the console.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/console.h"
#include "text/files.h"
#include "text/line_sink.h"
#include "state/analysis_state.h"

namespace keldrim {

// Writes each block to the report file and to the console. The console's
// copy is taken from the file's content and written in one piece at each
// show(), and before a block for the file alone.
class ReportWriter : public LineSink {
public:
    ReportWriter(ReplacementFile& file, Console& console)
        : file_(file), console_(console), shown_(file.content().size())
    {
    }

    void write(std::string_view lines) override { file_.write(lines); }
    void fileOnly(const RecordLayout& layout)
    {
        show();
        file_.print(layout);
        shown_ = file_.content().size();
    }
    // Writes to the console what the file has received for it since the
    // last time.
    void show()
    {
        const std::string_view content = file_.content();
        console_.write(content.substr(shown_));
        shown_ = content.size();
    }

private:
    ReplacementFile& file_;
    Console& console_;
    std::size_t shown_;  // the end of what the console has been given
};

// Writes the whole report; answer.txt is replaced whole at the end.
void OUTPUT(const AnalysisState& state, Console& console);

// The result section of the loading case, the report's last part.
void writeResultSection(const AnalysisState& state, ReportWriter& report);

}  // namespace keldrim
