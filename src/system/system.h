// The program's one seam with the operating system, at the bottom of every
// layer: standard input, output and error as descriptors, the process set-up
// a run needs, and the system's text for an error. The data files and the
// report are read and saved through files.h in this folder. Nothing above
// this folder calls the system directly.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace keldrim::sys {

// What one read of a descriptor gave: `bytes` read, or the end of the input
// (bytes 0, error 0), or the system's error number.
struct ReadResult {
    std::size_t bytes = 0;
    int error = 0;
};

// Reads at most `size` bytes from `fd`. Waits for input when the descriptor
// is non-blocking and has none yet; again after an interrupted call.
ReadResult readSome(int fd, char* buffer, std::size_t size);

// Writes all of `text` to `fd`: again after an interrupted or partial write,
// waiting when a non-blocking descriptor is full. 0, or the error number.
int writeAll(int fd, std::string_view text);

// Writes `parts` one after the other to `fd` in one call, allocating nothing
// (it may follow memory exhaustion): the line that ends a failed run. An
// interrupted call is made again; any other failure is left unreported, as
// there is nowhere left to report it.
void writeLine(int fd, std::initializer_list<std::string_view> parts);

// What a run needs of its process before it starts: a write past a file-size
// limit fails with an error the program reports, instead of a signal that
// kills it without a word.
void prepareProcess();

// The system's own text for an error number ("Permission denied").
std::string errorText(int error);

}  // namespace keldrim::sys
