#include "dialogue.h"

#include <deque>
#include <utility>

#include "input/input.h"
#include "text/free_form.h"
#include "tokens.h"

namespace keldrim::fuzz {

// Joins the lines with their own line ends; a line marked as having none adds its content alone.
std::string Script::bytes() const
{
    std::string out;
    for (const ScriptLine& line : lines) {
        out += line.content;
        out += line.end == LineEnd::CRLF ? "\r\n" : line.end == LineEnd::LF ? "\n" : "";
    }
    return out;
}

// Gives the offset of each line's first byte in what bytes() returns, so the line end lengths here
// must match the ones written there. Lines "Y" with CR LF, "" with LF and "N" start at 0, 3 and 4.
std::vector<std::size_t> Script::lineStarts() const
{
    std::vector<std::size_t> starts;
    std::size_t offset = 0;
    for (const ScriptLine& line : lines) {
        starts.push_back(offset);
        offset += line.content.size() + (line.end == LineEnd::CRLF ? 2 : line.end == LineEnd::LF ? 1 : 0);
    }
    return starts;
}

namespace {

// A script longer than this stops: the rest of the run meets the end of input.
constexpr std::size_t kMaxScriptLines = 3000;

// How a run's user behaves: chosen once per run, so that some runs are
// careful and get to the report, and others stumble at every question.
struct Mood {
    // Also the chance of a broken number where the program asks again after one.
    double wrong = 0;      // an answer the program refuses and asks again for
    double unreadable = 0;  // a number that cannot be read (ends the run at a plain read)
    // Used in full for real values, but at a third for counts and menu answers.
    double edge = 0;       // a number at the edge of its type
    // Drawn once before each question, and at a quarter of its value before each line of a record.
    double stop = 0;       // typing stops at a question
    double oddLayout = 0;  // values spread over lines, blank lines, junk after the values
    int lineEnds = 0;      // 0: LF, 1: CR LF, 2: either, line by line
    std::string separator;  // between the values of a line
};

// Draws the whole mood at once. A value repeated in a list gets more of the draws: four of the six
// entries for stop are zero, so that many runs are typed to their end.
Mood chooseMood(Rng& rng)
{
    Mood m;
    m.wrong = rng.pick({0.0, 0.0, 0.03, 0.1, 0.3});
    m.unreadable = rng.pick({0.0, 0.0, 0.0, 0.005, 0.02, 0.1});
    m.edge = rng.pick({0.0, 0.02, 0.1, 0.3});
    m.stop = rng.pick({0.0, 0.0, 0.0, 0.0, 0.01, 0.05});
    m.oddLayout = rng.pick({0.0, 0.1, 0.4});
    m.lineEnds = static_cast<int>(rng.below(3));
    m.separator = rng.pick({" ", " ", "  ", "\t", ",", ", ", " , ", "\t,\t"});
    return m;
}

// Other stands for any letter that is not Y or N in either case; the callers that need a decision
// ask again on it.
enum class Answer { Yes, No, Other };

// The model's keyboard: the lines typed so far, as the program will see them,
// handed out to the program's own readers.
class Keyboard : public LineSource {
public:
    // The index is the line's position in the script, kept with the text so that a read can be
    // traced back to the line it took.
    void push(std::string seen, std::size_t index) { pending_.emplace_back(std::move(seen), index); }

    std::optional<std::string> nextLine() override
    {
        // An empty queue is the end of input for the readers.
        if (pending_.empty()) return std::nullopt;
        auto [seen, index] = std::move(pending_.front());
        pending_.pop_front();
        // Moves on only when a line is handed out, so after a record spread over several lines it
        // names the last one the reader took, and a read that finds nothing leaves it alone.
        last_ = index;
        return seen;
    }

    // The script line that the last read took.
    std::size_t lastLine() const { return last_; }

private:
    std::deque<std::pair<std::string, std::size_t>> pending_;
    std::size_t last_ = 0;
};

// Plays a single run: play() moves the result out, so a second call would start from a moved-from
// script. The generator, scratch directory and file set are held by reference and must outlive the
// player.
class Player {
public:
    Player(Rng& rng, Scratch& scratch, const FileSet& before)
        : rng_(rng), scratch_(scratch), before_(before), mood_(chooseMood(rng))
    {
    }

    GeneratedRun play();

private:
    // The program's run is over at this point of the model.
    struct RunOver {
        // Becomes the prediction's endedAt, so the text names the question or file at which the
        // run ended.
        std::string where;
    };
    // The end of input in the model: the script ends here for good, or the
    // program would read on into what is typed later.
    RunOver endOfInput(const char* where)
    {
        stopped_ = true;
        return RunOver{where};
    }

    // --- typing --------------------------------------------------------------
    void type(std::string content);
    void maybeStopTyping();
    std::optional<std::string> before(const char* name) const;

    // --- answers -------------------------------------------------------------
    Answer yesNo(double chanceOfYes, const char* where);
    Answer confirm(const char* where);
    std::vector<std::string> recordLines(const std::vector<std::string>& values);
    // Values and targets pair up by position and must be equal in number. A guarded read is one
    // after which the program asks again when a number is unreadable; after a plain one the run is
    // over.
    ReadOutcome numbers(std::vector<std::string> values, std::initializer_list<ReadTarget> targets,
                        bool guarded, const char* where);
    std::string count(std::int64_t plausible, std::initializer_list<const char*> refused);
    std::string real(double plausible);

    // --- the stages ----------------------------------------------------------
    void materialsStage();
    void typeMaterials();
    void laminateStage();
    void typeLaminate();
    void plateSizeStage();
    void loadingStage();
    void typeLoading();
    void navierLoad();
    void bucklingLoad();
    void printOptionsStage();
    void pause();

    Rng& rng_;
    Scratch& scratch_;
    const FileSet& before_;
    Mood mood_;
    Keyboard keyboard_;
    // Once set it stays set: type() adds nothing more, while lines already queued can still be
    // read.
    bool stopped_ = false;
    GeneratedRun run_;

    // The values the program would hold at this point. They last across stages and repeated
    // questions, so a later stage or a second entry starts from what was read before.
    MaterialTable materials_;
    PlyStack laminate_;
    PlateSize plate_;
    LoadCase load_;
};

// ---------------------------------------------------------------------------
// Typing

void Player::type(std::string content)
{
    if (stopped_) return;
    // The cap also ends the loops that ask a question again until the answer fits: when typing
    // stops, the queue runs dry and the next read throws.
    if (run_.script.lines.size() >= kMaxScriptLines) {
        stopped_ = true;
        return;
    }
    LineEnd end = mood_.lineEnds == 0   ? LineEnd::LF
                  : mood_.lineEnds == 1 ? LineEnd::CRLF
                  : rng_.chance(0.5)    ? LineEnd::LF
                                        : LineEnd::CRLF;
    // The program drops the line end and then one carriage return.
    std::string seen = content;
    // With LF, content "Y\r" is sent as "Y\r\n" and seen as "Y". With CR LF it is sent as
    // "Y\r\r\n", only one carriage return is dropped, and the program still sees "Y\r".
    if (end == LineEnd::LF && !seen.empty() && seen.back() == '\r') seen.pop_back();
    // Queued before the line joins the script, so the current size is the index this line is about
    // to get.
    keyboard_.push(std::move(seen), run_.script.lines.size());
    run_.script.lines.push_back({std::move(content), end});
}

void Player::maybeStopTyping()
{
    // Only sets the flag. The answer that follows is then dropped by type(), and the read after it
    // meets the end of input.
    if (rng_.chance(mood_.stop)) stopped_ = true;
}

std::optional<std::string> Player::before(const char* name) const
{
    // An absent file gives nullopt and an empty one an empty string; the readers are told the
    // difference.
    const auto it = before_.find(name);
    if (it == before_.end()) return std::nullopt;
    return it->second;
}

// ---------------------------------------------------------------------------
// Answers

Answer Player::yesNo(double chanceOfYes, const char* where)
{
    // The result comes from the letter the program's reader finds, not from the branch taken
    // below, so a junk line that reads as Y counts as a yes.
    maybeStopTyping();
    if (rng_.chance(mood_.wrong)) {
        type(junkLine(rng_));
    } else if (rng_.chance(chanceOfYes)) {
        // One yes in five is a longer or untidy form, with more text, a trailing blank, a tab or a
        // carriage return after the letter.
        type(rng_.chance(0.8) ? rng_.pick({"Y", "y"})
                              : rng_.pick({"yes", "YES", "Yes please", "y ", "Y\r", "Y\t1"}));
    } else {
        type(rng_.chance(0.8) ? rng_.pick({"N", "n"}) : rng_.pick({"no", "NO", "Nope", "n\r"}));
    }
    char letter = ' ';
    if (readLetter(keyboard_, letter) != ReadOutcome::Done) throw endOfInput(where);
    if (letter == 'Y' || letter == 'y') return Answer::Yes;
    if (letter == 'N' || letter == 'n') return Answer::No;
    return Answer::Other;
}

// "IS THIS CORRECT?": asked again (after the echo) until the answer is Y or N.
Answer Player::confirm(const char* where)
{
    Answer answer = Answer::Other;
    while (answer == Answer::Other) {
        // Even a careful user answers no about once in ten times, which sends the calling stage
        // back to typing its record.
        answer = yesNo(0.9, where);
    }
    return answer;
}

// The values of one record laid out on lines, mostly one line with the run's
// separator; sometimes spread over lines, with blank lines, leading blanks or
// junk after the last value (which the reader discards).
std::vector<std::string> Player::recordLines(const std::vector<std::string>& values)
{
    // Starts with one empty line, so lines.back() is valid from the first value on.
    std::vector<std::string> lines(1);
    // Drawn once for the whole record. When it is false, values "1" and "45" with separator ", "
    // simply become the line "1, 45".
    const bool odd = rng_.chance(mood_.oddLayout);
    if (odd && rng_.chance(0.3)) lines.back() = rng_.chance(0.9) ? "  " : std::string(4000, ' ');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            if (odd && rng_.chance(0.5)) {
                // A blank line may go in before the new line is opened, so "1" and "45" can come
                // out as three lines: "1", "   " and "45".
                if (rng_.chance(0.3)) lines.push_back(rng_.pick({"", "   ", "\t"}));
                lines.emplace_back();
            } else {
                lines.back() += odd ? rng_.pick({" ", "\t", ",", " ,  ", "\t\t"}) : mood_.separator;
            }
        }
        lines.back() += values[i];
    }
    if (odd && rng_.chance(0.4)) {
        switch (rng_.below(3)) {
        case 0:
            lines.back() += " 99 junk";
            break;
        case 1:
            // The blank keeps the random bytes from running into the last value and changing it.
            lines.back() += " ";
            lines.back() += randomBytes(rng_, static_cast<std::size_t>(rng_.range(1, 5000)), true);
            break;
        default:
            lines.back() += "\t";
            lines.back() += randomBytes(rng_, static_cast<std::size_t>(rng_.range(1, 30)), false);
            break;
        }
    }
    if (odd && rng_.chance(0.2)) lines.insert(lines.begin(), rng_.pick({"", " ", "\t \t"}));
    return lines;
}

// Types one record of values and lets the program's reader take it, into the
// model's own variables. Sometimes one value is made unreadable, or the record
// broken by a comma too many. A plain read that fails ends the run.
ReadOutcome Player::numbers(std::vector<std::string> values,
                            std::initializer_list<ReadTarget> targets, bool guarded,
                            const char* where)
{
    maybeStopTyping();
    // A broken number at a guarded read costs one more question, so it follows the more frequent
    // mood; at a plain read it ends the run and has a chance of its own, at most 0.1.
    const double unreadable = guarded ? mood_.wrong : mood_.unreadable;
    if (rng_.chance(unreadable)) {
        const std::size_t i = static_cast<std::size_t>(rng_.below(values.size()));
        // The type of the matching target decides whether broken integer or broken real text is
        // typed, which is why values and targets must line up.
        const bool integer = std::holds_alternative<std::int32_t*>(*(targets.begin() + i));
        if (rng_.chance(0.25)) {
            values[i] = i == 0 ? "," : ",,";  // a comma before the first value, an empty value
        } else {
            values[i] = integer ? brokenIntegerText(rng_) : brokenRealText(rng_);
        }
    }
    for (std::string& line : recordLines(values)) {
        // Lines typed before the cut stay queued, so the reader gets the start of the record and
        // then the end of input if it needs more.
        if (rng_.chance(mood_.stop / 4)) stopped_ = true;  // cut off inside the record
        type(std::move(line));
    }
    // The reader alone decides how the record turned out. Lines it does not take stay in the queue
    // and answer the next question, as they would in the program.
    const ReadOutcome outcome =
        readFreeForm(keyboard_, std::span<const ReadTarget>(targets.begin(), targets.size()));
    // The end of input is over for guarded reads too, as there is nothing left to ask again with.
    if (outcome == ReadOutcome::EndOfInput) throw endOfInput(where);
    // Typing is not marked as stopped here, so play() may still add lines after the point where
    // the run ended.
    if (outcome == ReadOutcome::Error && !guarded) throw RunOver{where};
    return outcome;
}

// A count or menu answer: the plausible value, one the program refuses, or
// one at the edge of 32-bit integers.
std::string Player::count(std::int64_t plausible, std::initializer_list<const char*> refused)
{
    // The refused texts are not checked here; the caller's loop sees the value that was read and
    // asks again. With an edge mood of 0.3, an edge integer follows with a chance of 0.1.
    if (rng_.chance(mood_.wrong)) return rng_.pick(refused);
    if (rng_.chance(mood_.edge / 3)) return edgeIntegerText(rng_);
    return integerText(rng_, plausible);
}

std::string Player::real(double plausible)
{
    if (rng_.chance(mood_.edge)) return edgeRealText(rng_);
    return realText(rng_, plausible);
}

// ---------------------------------------------------------------------------
// Stage 1: materials

void Player::materialsStage()
{
    bool fromKeyboard = true;
    while (true) {
        // Asking for a file is likelier when it exists, but a missing one is asked for as well, so
        // that the reader's answer to that is covered.
        const Answer answer =
            yesNo(before(kMaterialsFile) ? 0.6 : 0.3, "materials: read from file?");
        if (answer == Answer::Yes) {
            // Taken before the next question, while the last line read is still the yes that makes
            // the program open the file.
            run_.prediction.materials.openLine = keyboard_.lastLine();
            const ReadResult result = scratch_.read(before(kMaterialsFile), materials_);
            if (result == ReadResult::EndsRun) throw RunOver{"materials: PPROPS breaks off"};
            // A file that cannot be used falls through to typing the table, just like the answer
            // no.
            fromKeyboard = result == ReadResult::NotUsable;
            break;
        }
        if (answer == Answer::No) break;
    }
    while (true) {
        if (fromKeyboard) typeMaterials();
        if (confirm("materials: is this correct?") == Answer::Yes) break;
        // A no to the echo leads to typing, even if the values came from the file.
        fromKeyboard = true;
    }
    // The yes that accepted the table is the line after which the file is written. A run that ends
    // earlier does not get here, so neither this nor the written bytes are set.
    run_.prediction.materials.writeLine = keyboard_.lastLine();
    run_.prediction.materials.written = scratch_.written(materials_);
}

void Player::typeMaterials()
{
    MaterialTable& m = materials_;
    while (true) {
        // The weighted draw gives an index from 0 to 4, so adding one gives 1 to 5 materials, with
        // one material the most frequent.
        const std::int64_t plausible = static_cast<std::int64_t>(rng_.weighted({30, 25, 15, 10, 20})) + 1;
        numbers({count(plausible, {"0", "-1", "6", "7", "100", "2147483647", "-2147483648"})},
                {&m.materialCount}, false, "materials: count");
        // Tests the number that was read, so a refused or edge answer that is out of range brings
        // the count question again.
        if (m.materialCount >= 1 && m.materialCount <= kMaxMaterials) break;
    }
    // Each material takes three separate records, in this order: four moduli values, two expansion
    // values, one thickness. None of them is checked for range.
    for (int i = 1; i <= m.materialCount; ++i) {
        numbers({real(rng_.real(1e9, 3e11)), real(rng_.real(1e9, 2e10)), real(rng_.real(0.1, 0.45)),
                 real(rng_.real(1e9, 1e10))},
                {&m.E11(i), &m.E22(i), &m.NU12(i), &m.G12(i)}, false, "materials: moduli");
        numbers({real(rng_.real(-1e-6, 3e-5)), real(rng_.real(1e-5, 1e-4))},
                {&m.ALP11(i), &m.ALP22(i)}, false, "materials: expansion");
        // One thickness in twenty is between 10 and 20 instead of a few millimetres or less.
        numbers({real(rng_.chance(0.05) ? rng_.real(10, 20) : rng_.real(5e-5, 5e-3))},
                {&m.THICKNESS(i)}, false, "materials: thickness");
    }
}

// ---------------------------------------------------------------------------
// Stage 2: the stacking sequence

void Player::laminateStage()
{
    bool fromKeyboard = true;
    while (true) {
        const Answer answer =
            yesNo(before(kLaminateFile) ? 0.6 : 0.3, "laminate: read from file?");
        if (answer == Answer::Yes) {
            run_.prediction.laminate.openLine = keyboard_.lastLine();
            // The reader is given the material count from the stage before, so the materials must
            // be settled first.
            const ReadResult result =
                scratch_.read(before(kLaminateFile), laminate_, materials_.materialCount);
            if (result == ReadResult::EndsRun) throw RunOver{"laminate: LAMINATE breaks off"};
            fromKeyboard = result == ReadResult::NotUsable;
            break;
        }
        if (answer == Answer::No) break;
    }
    while (true) {
        if (fromKeyboard) typeLaminate();
        if (confirm("laminate: is this correct?") == Answer::Yes) break;
        fromKeyboard = true;
    }
    run_.prediction.laminate.writeLine = keyboard_.lastLine();
    run_.prediction.laminate.written = scratch_.written(laminate_);
}

// Types one half of the stack and mirrors it into the other half.
void Player::typeLaminate()
{
    PlyStack& p = laminate_;
    while (true) {
        p.symmetricFlag = 'Y';
        // Stays in force for the draw with weight 15, so the largest half stack is tried often
        // instead of once in a long while.
        std::int64_t plausible = kMaxSymmetricPlies;
        switch (rng_.weighted({60, 25, 15})) {
        case 0:
            plausible = rng_.range(1, 4);
            break;
        case 1:
            plausible = rng_.range(5, 29);
            break;
        default:
            break;
        }
        numbers({count(plausible, {"31", "0", "-1", "60", "1000", "2147483647"})}, {&p.plyCount},
                false, "laminate: symmetric plies");
        if (p.plyCount >= 1 && p.plyCount <= kMaxSymmetricPlies) break;
    }
    const int n = p.plyCount;
    const std::int32_t top = materials_.materialCount;
    for (int i = 1; i <= n; ++i) {
        // A ply with a material outside 1 to top is asked for again as a whole, angle included.
        // The angle itself is not checked.
        while (true) {
            std::string material;
            if (rng_.chance(mood_.wrong)) {
                material = rng_.pick({"0", "-1", "100", "2147483647", "6"});
                // Half of the wrong materials are the first number past the table: 4 when there
                // are three materials.
                if (rng_.chance(0.5)) material = integerText(rng_, top + 1);
            } else {
                material = integerText(rng_, rng_.range(1, top));
            }
            // Six angles in ten come from a fixed list that crowds around 0 and 90 degrees, with
            // signed zero and half-degree steps to either side; the rest are spread over a full
            // turn each way.
            const std::string angle =
                rng_.chance(0.6)
                    ? rng_.pick({"0", "90", "-0", "45", "-45", "30", "0.5", "-0.5", "89.5", "90.5",
                                 "1", "89", "91", "-90", "180", "-60"})
                    : real(rng_.real(-360, 360));
            numbers({material, angle}, {&p.plyMaterial(i), &p.plyAngle(i)}, false,
                    "laminate: ply");
            if (p.plyMaterial(i) >= 1 && p.plyMaterial(i) <= top) break;
        }
        // Done after the loop, so that only the accepted angle is converted.
        p.plyAngleRad(i) = angleInRadians(p.plyAngle(i));
    }
    // Ply n + i copies ply n + 1 - i. With n = 3, plies 4, 5 and 6 copy 3, 2 and 1, so 0, 45, 90
    // becomes 0, 45, 90, 90, 45, 0.
    for (int i = 1; i <= n; ++i) {
        p.plyMaterial(n + i) = p.plyMaterial(n + 1 - i);
        p.plyAngle(n + i) = p.plyAngle(n + 1 - i);
        p.plyAngleRad(n + i) = p.plyAngleRad(n + 1 - i);
    }
    // Up to here the count is that of the half stack, from here on that of the whole: 3 becomes 6.
    // Typing the laminate again overwrites it with a half count first.
    p.plyCount = 2 * n;
}

// ---------------------------------------------------------------------------
// Stage 3: plate size

void Player::plateSizeStage()
{
    const auto dimension = [&]() -> std::string {
        // 1e-46 is greater than zero as written but smaller than the smallest positive 32-bit
        // float.
        if (rng_.chance(mood_.wrong)) return rng_.pick({"0", "-1", "-0", "1e-46", "-2.5"});
        return real(rng_.real(0.05, 10));
    };
    while (true) {
        if (numbers({dimension()}, {&plate_.a}, true, "plate size: a") != ReadOutcome::Done) continue;
        // An unreadable b goes back to the question for a, and so does a no to the echo below.
        if (numbers({dimension()}, {&plate_.b}, true, "plate size: b") != ReadOutcome::Done) continue;
        // Both sides are tested after both were read. Written as a negated comparison, it turns
        // away NaN along with zero and negative sizes.
        if (!(plate_.a > 0.0f && plate_.b > 0.0f)) continue;
        if (confirm("plate size: is this correct?") == Answer::Yes) return;
    }
}

// ---------------------------------------------------------------------------
// Stage 4: loading

void Player::loadingStage()
{
    bool fromKeyboard = true;
    while (true) {
        const Answer answer = yesNo(before(kLoadsFile) ? 0.6 : 0.3, "loading: read from file?");
        if (answer == Answer::Yes) {
            run_.prediction.loads.openLine = keyboard_.lastLine();
            const ReadResult result = scratch_.read(before(kLoadsFile), load_);
            if (result == ReadResult::EndsRun) throw RunOver{"loading: PLOADS ends the run"};
            fromKeyboard = result == ReadResult::NotUsable;
            break;
        }
        if (answer == Answer::No) break;
    }
    while (true) {
        if (fromKeyboard) typeLoading();
        if (confirm("loading: is this correct?") == Answer::Yes) break;
        fromKeyboard = true;
    }
    run_.prediction.loads.writeLine = keyboard_.lastLine();
    run_.prediction.loads.written = scratch_.written(load_);
    run_.prediction.kind = caseNumber(load_.kind);
}

void Player::typeLoading()
{
    // The menu, until its answer is 1 to 6.
    while (true) {
        load_.bucklingOption = 0;
        const std::string answer =
            count(rng_.range(1, 6), {"0", "7", "-1", "100", "4.0", "four", "2147483648"});
        std::int32_t kind = 0;
        const ReadOutcome read = numbers({answer}, {&kind}, true, "loading: menu");
        load_.kind = static_cast<Case>(kind);
        if (read == ReadOutcome::Done && kind >= 1 && kind <= 6) {
            break;
        }
    }
    const auto temperaturesFromStressFree = [&] {
        numbers({real(rng_.real(100, 200))}, {&load_.tStressFree}, false, "loading: stress-free");
        numbers({real(rng_.real(0, 40))}, {&load_.tAssembly}, false, "loading: assembly");
    };
    const auto resultantPair = [&] {
        numbers({real(rng_.real(-1e4, 1e4)), real(rng_.real(-1e4, 1e4))},
                {&load_.loadValues(1), &load_.loadValues(2)}, false, "loading: Nxx and Nyy");
    };
    switch (load_.kind) {
    case Case::SinusoidalS1:
    case Case::SinusoidalS4:
    case Case::SinusoidalS2S1:
        numbers({real(rng_.real(-1e4, 1e4))}, {&load_.loadValues(6)}, false, "loading: qo");
        if (load_.kind == Case::SinusoidalS4) {
            resultantPair();
            return;
        }
        temperaturesFromStressFree();
        numbers({real(rng_.real(-60, 60))}, {&load_.tService}, false, "loading: service");
        if (load_.kind == Case::SinusoidalS2S1) {
            numbers({real(rng_.real(-1e4, 1e4))}, {&load_.loadValues(1)}, false, "loading: Nxx");
        }
        return;
    case Case::UniformPressure:
        navierLoad();
        resultantPair();
        return;
    case Case::Buckling:
        bucklingLoad();
        return;
    default:
        temperaturesFromStressFree();
        return;
    }
}

// The series size, the Navier sub-menu and the transverse load.
void Player::navierLoad()
{
    while (true) {
        const std::int64_t terms = rng_.chance(0.3) ? kMaxSeriesSteps : rng_.range(1, kMaxSeriesSteps);
        if (numbers({count(terms, {"0", "-3", "51", "100", "2147483647"})}, {&load_.maxTerms},
                    true, "loading: m = n") != ReadOutcome::Done ||
            load_.maxTerms < 1 || load_.maxTerms > kMaxSeriesSteps) {
            continue;
        }
        numbers({count(rng_.range(1, 3), {"0", "4", "-1"})}, {&load_.bucklingOption}, false,
                "loading: Navier sub-menu");
        if (load_.bucklingOption < 1 || load_.bucklingOption > 3) continue;
        load_.kind = navierKindFor(load_.bucklingOption);
        numbers({real(rng_.real(-1e4, 1e4))}, {&load_.loadValues(6)}, false, "loading: q or P");
        return;
    }
}

void Player::bucklingLoad()
{
    // Here a wrong answer repeats the sub-menu alone. Choices 1 and 3 both put their number in
    // load value 2, choice 2 puts it in load value 1.
    while (true) {
        numbers({count(rng_.range(1, 3), {"0", "4", "-1"})}, {&load_.bucklingOption}, false,
                "loading: buckling sub-menu");
        switch (load_.bucklingOption) {
        case 1:
        case 3:
            numbers({real(rng_.real(-1e4, 1e4))}, {&load_.loadValues(2)}, false,
                    "loading: Nyy or k");
            return;
        case 2:
            numbers({real(rng_.real(-1e4, 1e4))}, {&load_.loadValues(1)}, false, "loading: Nxx");
            return;
        default:
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Stage 5 and the end

void Player::printOptionsStage()
{
    for (int question = 0; question < 4; ++question) {
        maybeStopTyping();
        switch (rng_.weighted({50, 35, 15})) {
        case 0:
            type(rng_.pick({"Y", "y", "yes", "Y\r"}));
            break;
        case 1:
            type(rng_.pick({"N", "n", "no", ""}));
            break;
        default:
            type(junkLine(rng_));
            break;
        }
        // The letter is read to use up the line but not looked at: whatever it is, the next
        // question follows and none is repeated.
        char letter = ' ';
        if (readLetter(keyboard_, letter) != ReadOutcome::Done) throw endOfInput("print options");
    }
    // Set after the fourth answer, so it stays unset in a run that stops among these questions.
    run_.prediction.reportLine = keyboard_.lastLine();
}

void Player::pause()
{
    // The model does not read this line back, so leaving it out, as one run in ten does, does not
    // change where the run is said to end.
    if (rng_.chance(0.9)) type(rng_.chance(0.7) ? std::string() : junkLine(rng_));
}

GeneratedRun Player::play()
{
    try {
        materialsStage();
        laminateStage();
        plateSizeStage();
        loadingStage();
        printOptionsStage();
        pause();
        run_.prediction.endedAt = "report";
    } catch (const RunOver& over) {
        run_.prediction.endedAt = over.where;
    }
    // Whatever comes after the end of the run is never read (unless the run
    // ended at the end of the input).
    if (!stopped_ && rng_.chance(0.2)) {
        // These go through type() as well, so the cap on script lines holds for them.
        for (int k = static_cast<int>(rng_.range(1, 5)); k > 0; --k) type(junkLine(rng_));
    }
    // Sometimes the last line has no line end (when that changes nothing the
    // program sees: it still holds a character, and no carriage return that a
    // CR LF would have protected).
    std::vector<ScriptLine>& lines = run_.script.lines;
    if (!lines.empty() && rng_.chance(0.15)) {
        ScriptLine& last = lines.back();
        // An empty last line without a line end would vanish from the bytes. Content "Y\r" with CR
        // LF is seen as "Y\r", but without the line end the carriage return would be dropped and
        // "Y" seen.
        if (!last.content.empty() &&
            !(last.end == LineEnd::CRLF && last.content.back() == '\r')) {
            last.end = LineEnd::None;
        }
    }
    return std::move(run_);
}

}  // namespace

// Builds a new player for each call, so every run draws its own mood and starts with fresh
// records; the arguments are needed only until it returns.
GeneratedRun generateRun(Rng& rng, Scratch& scratch, const FileSet& before)
{
    Player player(rng, scratch, before);
    return player.play();
}

}  // namespace keldrim::fuzz
