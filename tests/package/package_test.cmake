# The installed package as a user meets it: `cmake --install` of the build
# into an empty prefix, then the consumer project configured with
# find_package(keldrim), built with fast math and FMA contraction, and run.
# Its results must be the texts the program's own report prints for the same
# problems (the examples' expected reports) and the same bits as the consumer's
# source built in the tree without fast math (REFERENCE).
#
# Then the README's own C++ example, taken from the README as it stands (its
# plate.cpp and CMakeLists.txt blocks), built against the same installation
# without a flag of its own, and its output compared with the line the README
# shows after the commands.
#
#   cmake -DBUILD_DIR=... -DWORK=... -DSOURCE=... -DREFERENCE=... -DEXAMPLES=... -DREADME=...
#         -P package_test.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGV}\nfailed (${status}):\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK}/prefix")
foreach(installed include/keldrim/keldrim.h include/keldrim/laminate.h)
  if(NOT EXISTS "${WORK}/prefix/${installed}")
    message(FATAL_ERROR "${installed} is not installed")
  endif()
endforeach()
file(GLOB_RECURSE config "${WORK}/prefix/*/keldrimConfig.cmake")
file(GLOB_RECURSE version "${WORK}/prefix/*/keldrimConfigVersion.cmake")
file(GLOB_RECURSE archive "${WORK}/prefix/*/libkeldrim.a")
if(NOT config OR NOT version OR NOT archive)
  message(FATAL_ERROR "keldrimConfig.cmake, keldrimConfigVersion.cmake or libkeldrim.a not installed")
endif()

run(${CMAKE_COMMAND} -S "${SOURCE}" -B "${WORK}/build"
    "-DCMAKE_PREFIX_PATH=${WORK}/prefix" -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_CXX_FLAGS=-ffast-math -ffp-contract=fast -O3")
run(${CMAKE_COMMAND} --build "${WORK}/build")
run("${WORK}/build/keldrim_consumer")
set(consumer "${output}")
run("${REFERENCE}")
set(reference "${output}")
message(STATUS "consumer built with -ffast-math:\n${consumer}")
if(NOT consumer STREQUAL reference)
  message(FATAL_ERROR "the consumer built with fast math gives other results than the same "
                      "source built in the tree:\n${consumer}\nin the tree:\n${reference}")
endif()

# The program's report for the same problems: examples/sinusoidal-s4 (the
# README's worked example) and examples/buckling-nxx.
set(checks
  "deflection 0.138320E-03 " "sinusoidal-s4" "THE MAXIMUM TRANSVERSE DISPLACEMENT = 0.138320E-03"
  "buckling-nxx -.151853E+05 " "buckling-nxx" "AT A CRITICAL BUCKLING LOAD Nxx = -.151853E+05"
  "mode 1 1," "buckling-nxx" "BUCKLING WILL OCCUR IN MODE [ 1, 1]")
while(checks)
  list(POP_FRONT checks line example reportLine)
  file(READ "${EXAMPLES}/${example}.expected/answer.txt" report)
  string(FIND "${report}" "${reportLine}" inReport)
  if(inReport EQUAL -1)
    message(FATAL_ERROR "examples/${example}: the report no longer holds \"${reportLine}\"")
  endif()
  string(FIND "${consumer}" "${line}" inConsumer)
  if(inConsumer EQUAL -1)
    message(FATAL_ERROR "the consumer does not print \"${line}\"")
  endif()
endwhile()
# A denormal result survives the consumer's flush-to-zero start-up.
if(consumer MATCHES "tiny-deflection [^ ]+ 00000000")
  message(FATAL_ERROR "the denormal deflection was flushed to zero")
endif()
string(FIND "${consumer}" "refused: material 1: E22" refused)
if(refused EQUAL -1)
  message(FATAL_ERROR "the refusal does not name material 1's E22")
endif()

# The README's example, verbatim.
file(READ "${README}" readme)
string(REGEX MATCH "```cpp\n// plate[.]cpp\n([^`]*)```" cpp "${readme}")
set(cpp "${CMAKE_MATCH_1}")
string(REGEX MATCH "```cmake\n# CMakeLists[.]txt\n([^`]*)```" lists "${readme}")
set(lists "${CMAKE_MATCH_1}")
string(REGEX MATCH "&& build/plate\n +([^\n]*)\n" shown "${readme}")
set(shown "${CMAKE_MATCH_1}")
if(cpp STREQUAL "" OR lists STREQUAL "" OR shown STREQUAL "")
  message(FATAL_ERROR "the README has no plate.cpp block, CMakeLists.txt block or output line")
endif()
file(WRITE "${WORK}/readme-example/plate.cpp" "${cpp}")
file(WRITE "${WORK}/readme-example/CMakeLists.txt" "${lists}")
run(${CMAKE_COMMAND} -S "${WORK}/readme-example" -B "${WORK}/readme-example/build"
    "-DCMAKE_PREFIX_PATH=${WORK}/prefix")
run(${CMAKE_COMMAND} --build "${WORK}/readme-example/build")
run("${WORK}/readme-example/build/plate")
string(STRIP "${output}" output)
if(NOT output STREQUAL shown)
  message(FATAL_ERROR "the README's example prints\n${output}\nwhere the README shows\n${shown}")
endif()
message(STATUS "the README's example prints: ${output}")
