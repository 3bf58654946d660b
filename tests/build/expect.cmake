# expect(WHAT CONDITION...): the build tests' check; a failure ends the test
# with WHAT.
function(expect what)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${what}")
  endif()
endfunction()
