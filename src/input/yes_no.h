// The Y/N question shared by the dialogue stages.
#pragma once

#include "text/console.h"
#include "text/layout.h"

namespace keldrim {

enum class Answer { Yes, No, Other };

// Prints the question, reads a one-letter answer (Y or y is yes, N or n is
// no) and prints the Y/N error block for any other answer; the caller decides
// where the dialogue resumes after that. `what` names the question in the
// message when the input ends there.
Answer askYesNo(Console& console, const RecordLayout& question, ReadFor what);

// "IS THIS CORRECT? (Y/N)", asked after every echo.
extern const RecordLayout kIsThisCorrect;

// Shows what was acquired and asks whether it is correct, again and again
// until the answer is yes or no; `what` names the confirmation.
template <typename Echo>
Answer confirmByEcho(Console& console, ReadFor what, Echo echo)
{
    Answer answer = Answer::Other;
    while (answer == Answer::Other) {
        echo();
        answer = askYesNo(console, kIsThisCorrect, what);
    }
    return answer;
}

}  // namespace keldrim
