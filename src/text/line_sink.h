// The one output interface: where whole lines go (the console, the report, a
// file). Everything reaches it through write(), from a record layout or as
// free-form items.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "text/free_form.h"
#include "text/layout.h"

namespace keldrim {

class LineSink {
public:
    // Writes text that already holds whole lines.
    virtual void write(std::string_view lines) = 0;

    // One statement of a layout with its values.
    void print(const RecordLayout& layout, std::initializer_list<FieldValue> values = {})
    {
        lines_.clear();
        layout.appendTo(lines_, std::span<const FieldValue>(values.begin(), values.size()));
        write(lines_);
    }
    // One free-form statement.
    void printFree(std::initializer_list<FreeItem> items) { write(formatFreeForm(items)); }

protected:
    LineSink() = default;
    LineSink(const LineSink&) = default;
    LineSink& operator=(const LineSink&) = default;
    ~LineSink() = default;

private:
    std::string lines_;  // the statement being written, its memory kept for the next
};

}  // namespace keldrim
