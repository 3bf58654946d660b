#pragma once
// The suite's version, which --version prints. It has one source, the
// project's VERSION in the top CMakeLists.txt, handed to every target on
// the frame as SUITE_VERSION.
#ifndef SUITE_VERSION
#error "SUITE_VERSION comes from the build (the frame target); build with CMake"
#endif
