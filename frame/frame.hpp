#pragma once
// Everything a program needs from the frame: in, out, fail, check, run.
#include "driver.hpp"
#include "error.hpp"
#include "input.hpp"
#include "output.hpp"
