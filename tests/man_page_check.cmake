# cmake -DGROFF=<groff> -DPAGE=<page> -P man_page_check.cmake
# Fails when groff, formatting the manual page with every warning on, reports
# anything at all.
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${PAGE} (status ${status}):\n${out}")
endif()
