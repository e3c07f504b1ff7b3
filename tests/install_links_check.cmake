# cmake -DBUILD_DIR=<build> -DPREFIX=<empty directory> -P install_links_check.cmake
# Installs the build under PREFIX as `cmake --install` does (staged there with
# DESTDIR, so that nothing goes outside it, whatever a destination says) and
# fails when a relative link of an installed Markdown file (the README, the
# user's guide, the examples' index) names a file or folder that was not
# installed with it.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${PREFIX}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr/local
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (status ${status}):\n${out}")
endif()

file(GLOB_RECURSE documents ${PREFIX}/*.md)
if(NOT documents)
  message(FATAL_ERROR "no Markdown file installed under ${PREFIX}")
endif()
set(broken "")
foreach(document IN LISTS documents)
  get_filename_component(dir ${document} DIRECTORY)
  file(READ ${document} text)
  # Square brackets and semicolons would change how CMake splits the list of
  # matches: the link text's closing bracket becomes a brace first.
  string(REPLACE ";" "," text "${text}")
  string(REPLACE "[" "{" text "${text}")
  string(REPLACE "]" "}" text "${text}")
  string(REGEX MATCHALL "\\}\\([^)]+\\)" links "${text}")
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\}\\(([^)#]*).*\\)$" "\\1" target "${link}")
    if(target STREQUAL "" OR target MATCHES "^[a-z]+:")
      continue()
    endif()
    if(NOT EXISTS ${dir}/${target})
      file(RELATIVE_PATH shown ${PREFIX} ${document})
      string(APPEND broken "\n  ${shown} links ${target}, which is not installed")
    endif()
  endforeach()
endforeach()
if(broken)
  message(FATAL_ERROR "installed documents with broken links:${broken}")
endif()
