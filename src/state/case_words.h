// The program's words for its loading cases, each written once: the titles
// as the loading menus show them, the supports, and the warning the angle
// rule gives. The dialogue composes its menus and its warning from these
// texts as it is compiled; the library's description reads them.
#pragma once

#include <string_view>

#include "keldrim/case.h"

namespace keldrim::words {

// Titles too long for one menu line go on in a second piece (...More), on the
// menu's next line; elsewhere the two pieces stand on one line, a blank
// between them.
inline constexpr char kSinusoidalS1[] = "SINUSOIDAL LOAD AND SIMPLE SUPPORTS OF TYPE S1";
inline constexpr char kSinusoidalS4[] = "SINUSOIDAL LOAD AND SIMPLE SUPPORTS OF TYPE S4";
inline constexpr char kSinusoidalS2S1[] = "SINUSOIDAL LOAD WITH SIMPLE SUPPORTS OF TYPE S2";
inline constexpr char kSinusoidalS2S1More[] = "ALONG x=0,a AND TYPE S1 ALONG y=0,b";
inline constexpr char kBuckling[] = "BUCKLING OF PLATE WITH SIMPLE SUPPORTS OF TYPE S4";
inline constexpr char kThermalBuckling[] = "THERMAL BUCKLING OF PLATE WITH SIMPLE SUPPORTS OF TYPE S1";
inline constexpr char kUniformPressure[] = "UNIFORM PRESSURE OVER ENTIRE PLATE";
inline constexpr char kPatchLoad[] = "LOAD \"P\", UNIFORMLY DISTRIBUTED OVER A CENTRAL";
inline constexpr char kPatchLoadMore[] = "INTERIOR REGION OF DIMENSIONS (a/2)x(b/2)";
inline constexpr char kPointLoad[] = "CONCENTRATED LOAD \"P\", APPLIED AT CENTER OF PLATE";

// The growths of the buckling case, as its sub-menu shows them.
inline constexpr char kNxxGrows[] = "BUCKLING CAUSED BY Nxx, WITH Nyy = CONSTANT";
inline constexpr char kNyyGrows[] = "BUCKLING CAUSED BY Nyy, WITH Nxx = CONSTANT";
inline constexpr char kBothGrow[] = "BUCKLING CAUSED BY SIMULTANEOUS INCREASE OF Nxx AND Nyy,";
inline constexpr char kBothGrowMore[] = "WHERE Nyy = kNxx";

// The angle rule's warning, line by line as the dialogue shows it.
inline constexpr char kAngleWarning1[] = "THIS PROGRAM IS BASED ON SOLUTIONS THAT ARE VALID FOR";
inline constexpr char kAngleWarning2[] = "SPECIALLY-ORTHOTROPIC PLATES.  MOST SPECIALLY-ORTHOTROPIC";
inline constexpr char kAngleWarning3[] = "PLATES INVOLVE ONLY 0-DEG OR 90-DEG PLIES.  YOU HAVE ";
inline constexpr char kAngleWarning4[] = "ENTERED FIBER ANGLES OTHER THAN 0- OR 90-DEGS, SO THE ";
inline constexpr char kAngleWarning5[] = "PLATE DEFINED MAY NOT BE SPECIALLY-ORTHOTROPIC, AND THE";
inline constexpr char kAngleWarning6[] = "SOLUTIONS RETURNED BY THIS PROGRAM MAY BE IN ERROR";
inline constexpr std::string_view kAngleWarning[] = {kAngleWarning1, kAngleWarning2,
                                                     kAngleWarning3, kAngleWarning4,
                                                     kAngleWarning5, kAngleWarning6};

// Each case's title and supports.
struct CaseWords {
    Case kind;
    std::string_view title;
    std::string_view titleMore;     // empty for a title of one piece
    std::string_view supports;      // "S1", "S4" or "S2/S1"
    std::string_view supportsText;  // the supports in words
};

inline constexpr CaseWords kCaseWords[] = {
    {Case::SinusoidalS1, kSinusoidalS1, {}, "S1", "simple supports of type S1 along all four edges"},
    {Case::SinusoidalS4, kSinusoidalS4, {}, "S4", "simple supports of type S4 along all four edges"},
    {Case::SinusoidalS2S1, kSinusoidalS2S1, kSinusoidalS2S1More, "S2/S1",
     "simple supports of type S2 along x = 0, a and of type S1 along y = 0, b"},
    {Case::UniformPressure, kUniformPressure, {}, "S4", "simple supports of type S4 along all four edges"},
    {Case::Buckling, kBuckling, {}, "S4", "simple supports of type S4 along all four edges"},
    {Case::ThermalBuckling, kThermalBuckling, {}, "S1", "simple supports of type S1 along all four edges"},
    {Case::PatchLoad, kPatchLoad, kPatchLoadMore, "S4", "simple supports of type S4 along all four edges"},
    {Case::PointLoad, kPointLoad, {}, "S4", "simple supports of type S4 along all four edges"},
};

// The words of a case; a number outside the list has none.
constexpr const CaseWords* caseWords(Case kind)
{
    for (const CaseWords& w : kCaseWords) {
        if (w.kind == kind) {
            return &w;
        }
    }
    return nullptr;
}

}  // namespace keldrim::words
