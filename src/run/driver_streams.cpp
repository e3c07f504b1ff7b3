// The run on streams, as the web page makes it.

#include <ostream>

#include "run/driver.h"

namespace keldrim {

namespace {

// The one line that ends a failed run; nothing here allocates, so it can
// follow memory exhaustion.
class StreamFailureLine : public run_detail::FailureLine {
public:
    explicit StreamFailureLine(std::ostream& errors) : errors_(errors) {}
    void write(const char* what, const char* detail) override
    {
        errors_ << "keldrim: " << what << detail << '\n';
        errors_.flush();
    }

private:
    std::ostream& errors_;
};

}  // namespace

int runSession(AnalysisState& state, std::istream& in, std::ostream& out, std::ostream& errors)
{
    Console console(in, out);
    StreamFailureLine failure(errors);
    return run_detail::runGuarded(state, console, failure);
}

}  // namespace keldrim
