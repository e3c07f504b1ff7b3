// The files a run finds and leaves in its directory, the program's own
// readers and writers used on them in a scratch directory, and the random
// (valid or damaged) data files a fuzz run starts with.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "fuzz_random.h"
#include "run_program.h"
#include "state/analysis_state.h"

namespace keldrim::fuzz {

inline constexpr const char* kMaterialsFile = "PPROPS";
inline constexpr const char* kLaminateFile = "LAMINATE";
inline constexpr const char* kLoadsFile = "PLOADS";
inline constexpr const char* kReportFile = "answer.txt";
inline constexpr const char* kDataFiles[] = {kMaterialsFile, kLaminateFile, kLoadsFile};

// Files by name; a name that is not in the map is an absent file.
using FileSet = std::map<std::string, std::string>;

// Changes the working directory for its lifetime.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& dir);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

// What one of the program's readers made of a file.
enum class ReadResult { Usable, NotUsable, EndsRun };

// A directory of the fuzzer's own in which the program's readers and writers
// run on copies, so that they never touch a run's directory.
class Scratch {
public:
    // The bytes the program's writer produces for these values.
    std::string written(const MaterialTable& materials);
    std::string written(const PlyStack& laminate);
    std::string written(const LoadCase& loads);

    // The program's reader on `content` (nullopt: no such file), into the
    // given record, exactly as the program's dialogue would call it.
    ReadResult read(const std::optional<std::string>& content, MaterialTable& materials);
    ReadResult read(const std::optional<std::string>& content, PlyStack& laminate,
                    std::int32_t materialCount);
    ReadResult read(const std::optional<std::string>& content, LoadCase& loads);

private:
    void place(const char* name, const std::optional<std::string>& content);
    std::string takeOut(const char* name);

    keldrim::testing::TempDir dir_;
};

// The files a run starts with: each data file absent, empty, as the program
// writes it, damaged, or garbage; sometimes an old report.
FileSet makeBeforeFiles(Rng& rng, Scratch& scratch);

}  // namespace keldrim::fuzz
