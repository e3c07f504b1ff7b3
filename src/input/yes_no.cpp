/*
 * Turns a one-letter reply into yes, no or other, asking just once per call; repeating the
 * question is left to the caller's loop.
 */
#include "input/yes_no.h"

namespace keldrim {

namespace {

constinit const RecordLayout kYesNoError{
    R"L((//'   ***ERROR!***'//'  PLEASE ENTER ONE OF THE FOLLOWING TWO RESPONSES:'/'     "Y" OR "y" (WHICH SIGNIFIES "YES"), OR'/'     "N" OR "n" (WHICH SIGNIFIES "NO")'/))L"};

}  // namespace

constinit const RecordLayout kIsThisCorrect{R"L((/'    IS THIS CORRECT? (Y/N)'/))L"};

Answer askYesNo(Console& console, const RecordLayout& question, ReadFor what)
{
    console.print(question);
    const char answer = console.readAnswer(what);
    if (answer == 'Y' || answer == 'y') {
        return Answer::Yes;
    }
    if (answer == 'N' || answer == 'n') {
        return Answer::No;
    }
    // The error block is printed before returning, so callers that loop on Other need not print
    // their own.
    console.print(kYesNoError);
    return Answer::Other;
}

}  // namespace keldrim
