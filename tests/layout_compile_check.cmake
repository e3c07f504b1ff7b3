# A malformed record layout in the program is a compile error, and a
# well-formed one compiles: tests/compile/layout_literal.cpp both ways.
#   cmake -DCXX=<compiler> -DSOURCE_DIR=<src> -DFILE=<layout_literal.cpp> -P layout_compile_check.cmake
foreach(variant well-formed malformed)
  set(define "")
  if(variant STREQUAL "malformed")
    set(define -DMALFORMED)
  endif()
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SOURCE_DIR} ${define} ${FILE}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(variant STREQUAL "well-formed" AND NOT status EQUAL 0)
    message(FATAL_ERROR "the well-formed layout does not compile:\n${out}")
  endif()
  if(variant STREQUAL "malformed")
    if(status EQUAL 0)
      message(FATAL_ERROR "the malformed layout compiles")
    endif()
    if(NOT out MATCHES "malformed")
      message(FATAL_ERROR "the malformed layout fails for another reason:\n${out}")
    endif()
  endif()
endforeach()
