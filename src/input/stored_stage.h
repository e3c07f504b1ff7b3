// The frame shared by the stages whose data a file keeps between runs
// (materials, stacking sequence, loading): offer to read the file, fall back
// to the keyboard when it holds nothing usable, show what was acquired and
// ask for confirmation until the answer is yes, then save the file.
#pragma once

#include "input/yes_no.h"
#include "text/console.h"

namespace keldrim {

// readFile() returns false when the file holds no usable data; typeIn() asks
// everything at the keyboard; echo() shows what was acquired; writeFile()
// saves it. A no at the confirmation goes back to the keyboard, whatever the
// source was; the file is offered once. readWhat and confirmWhat name the two
// Y/N questions when the input ends there.
template <typename ReadFile, typename TypeIn, typename Echo, typename WriteFile>
void acquireStored(Console& console, const RecordLayout& readQuestion, ReadFor readWhat,
                   ReadFor confirmWhat, const RecordLayout& noFile, ReadFile readFile,
                   TypeIn typeIn, Echo echo, WriteFile writeFile)
{
    bool fromKeyboard = true;
    while (true) {
        const Answer answer = askYesNo(console, readQuestion, readWhat);
        if (answer == Answer::Yes) {
            fromKeyboard = !readFile();
            if (fromKeyboard) {
                console.print(noFile);
            }
            break;
        }
        if (answer == Answer::No) {
            break;
        }
    }
    while (true) {
        if (fromKeyboard) {
            typeIn();
        }
        if (confirmByEcho(console, confirmWhat, echo) == Answer::Yes) {
            break;
        }
        fromKeyboard = true;
    }
    writeFile();
}

}  // namespace keldrim
