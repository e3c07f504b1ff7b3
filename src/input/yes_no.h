// The Y/N question shared by the dialogue stages.
#pragma once

#include "text/console.h"
#include "text/layout.h"

namespace keldrim {

enum class Answer { Yes, No, Other };

// Prints the question, reads a one-letter answer (Y or y is yes, N or n is
// no) and prints the Y/N error block for any other answer; the caller decides
// where the dialogue resumes after that.
Answer askYesNo(Console& console, const RecordLayout& question);

// "IS THIS CORRECT? (Y/N)", asked after every echo.
extern const RecordLayout kIsThisCorrect;

// Shows what was acquired and asks whether it is correct, again and again
// until the answer is yes or no.
template <typename Echo>
Answer confirmByEcho(Console& console, Echo echo)
{
    Answer answer = Answer::Other;
    while (answer == Answer::Other) {
        echo();
        answer = askYesNo(console, kIsThisCorrect);
    }
    return answer;
}

}  // namespace keldrim
