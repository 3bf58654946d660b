# A scratch build of the suite with GoogleTest and Google Benchmark out of
# reach: it configures, says which tests and benchmarks it leaves out, and
# builds and runs a program. Run by ctest (see CMakeLists.txt here).
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/expect.cmake)

file(REMOVE_RECURSE "${SCRATCH}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${SCRATCH}" -G "${GENERATOR}" "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}"
          "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect("configure failed (${status}):\n${out}${err}" status EQUAL 0)
expect("configure did not say the GoogleTest tests are left out:\n${out}"
       out MATCHES "GoogleTest not found \\(Debian package libgtest-dev\\): left out are the tests of frame,")
expect("configure did not say bench_frame is left out:\n${out}" out MATCHES "Google Benchmark not found: bench_frame is not built")

execute_process(COMMAND ${CMAKE_COMMAND} --build "${SCRATCH}" --target lettercollapse
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect("lettercollapse did not build (${status}):\n${out}${err}" status EQUAL 0)
execute_process(COMMAND "${SCRATCH}/bin/lettercollapse" INPUT_FILE "${SOURCE}/examples/letter_collapse.txt"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect("lettercollapse ran with status ${status}: ${out}${err}" status EQUAL 0 AND out STREQUAL "ac\nxx\n1\nca\n")

# No test of GoogleTest is known to this build, only the configure test and
# the install test.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir "${SCRATCH}" -N RESULT_VARIABLE status OUTPUT_VARIABLE out)
expect("the scratch build lists other tests:\n${out}" status EQUAL 0 AND out MATCHES "Total Tests: 2\n"
       AND out MATCHES "configure_without_test_libraries\n" AND out MATCHES "install_into_a_scratch_prefix\n")
file(REMOVE_RECURSE "${SCRATCH}")
