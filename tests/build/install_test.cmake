# An install into a scratch prefix, as a user makes one: the programs and
# the manual land there, each program's --help names the installed manual
# (and, run from the build tree, the source tree's), and every link of the
# installed manual leads to a file installed with it. Run by ctest (see
# CMakeLists.txt here).
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/expect.cmake)

# The directory and the page that PROGRAM's --help names as its manual.
function(manual_of program dir_var page_var)
  execute_process(COMMAND "${program}" --help RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect("${program} --help ended with ${status}: ${err}" status EQUAL 0)
  # The line is wrapped at blanks; the path, a word, is never broken.
  string(REGEX MATCH "Manual:[ \n]+([a-z_]+\\.md)[ \n]+and[ \n]+programs\\.md[ \n]+in[ \n]+([^ \n]+)\\.\n$" line "${out}")
  expect("${program} --help names no manual at its end:\n${out}" line)
  set(${page_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${dir_var} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${SCRATCH}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${SCRATCH}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect("install failed (${status}):\n${out}${err}" status EQUAL 0)

set(manual "${SCRATCH}/${DOCDIR}")
string(REPLACE "," ";" programs "${PROGRAMS}")
list(LENGTH programs count)
expect("not the twelve programs: ${programs}" count EQUAL 12)
foreach(p ${programs})
  expect("${p} is not installed" EXISTS "${SCRATCH}/bin/${p}")
  manual_of("${SCRATCH}/bin/${p}" dir page)
  expect("installed ${p} --help names ${dir}, not ${manual}/docs" dir STREQUAL "${manual}/docs")
  expect("installed ${p} --help names ${page}, which is not there" EXISTS "${dir}/${page}")
  manual_of("${BUILD}/bin/${p}" dir page)
  expect("${p} of the build tree names ${dir}, not ${SOURCE}/docs" dir STREQUAL "${SOURCE}/docs")
endforeach()

# Every relative link of the installed manual leads to an installed file.
file(GLOB_RECURSE pages "${manual}/*.md")
list(LENGTH pages count)
expect("the manual is not installed: ${pages}" count GREATER 10)
foreach(page ${pages})
  file(READ "${page}" text)
  get_filename_component(here "${page}" DIRECTORY)
  # Brackets would keep a CMake list from splitting: each "](" is marked
  # first, and only the targets after the marks are taken.
  string(REPLACE "](" "\nlink: " text "${text}")
  string(REGEX MATCHALL "\nlink: [^)#\n][^)#\n]*" links "${text}")
  foreach(link ${links})
    string(SUBSTRING "${link}" 7 -1 target)
    if(NOT target MATCHES "^[a-z]+:")
      expect("${page} links to ${target}, which is not installed" EXISTS "${here}/${target}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
