#pragma once
// The way out of a tool on SIGINT, SIGTERM or SIGHUP: every program it
// started is killed with its process group, every scratch path it holds is
// removed, nothing more reaches standard output, one line on standard error
// names the signal, and the tool exits 128 + its number. What was already
// written stays.
//
// The signals are blocked in every thread and taken by one thread of their
// own, so the cleaning up runs as ordinary code, not in a signal handler,
// while the rest of the tool carries on until the process ends.
#include <functional>
#include <string>
#include <string_view>

namespace workbench::interrupt {

// Takes over the three signals for the tool `tool`; called once, first
// thing in main, before any other thread is made.
void install(std::string_view tool);

// For a tool that ends with what it has (the hunt, which reports what it
// found): the first SIGINT or SIGTERM only asks it to end (a SIGHUP, whose
// terminal is gone, takes the way out at once). Every program
// running is killed and none starts any more, and the tool says its last
// word itself; a second signal takes the way out above. Called once, after
// install().
void ask_first();
// The signal that asked the tool to end, or 0.
int asked();

// Called as the tool ends of itself, after its last word: a signal after
// this is left to the normal end. When the way out has begun already, waits
// here for it to end the process instead, so that a failure it caused (a
// program that could no longer start) is neither reported nor the exit
// status.
void done();

// Makes a file or directory by `make`, which returns its path (empty when
// it made none), and holds it: it is removed on the way out until it is released. The way out cannot
// come between the making and the holding; once it has begun, nothing is
// made and this waits for the end. What `make` throws passes on.
std::string hold_new(const std::function<std::string()>& make);
void release(const std::string& path);

// Runs `step` whole: the way out waits for it to end (so a set of renames
// is done entirely or not at all). When the way out has begun already,
// `step` does not run, and this waits for the end.
void uninterrupted(const std::function<void()>& step);

}  // namespace workbench::interrupt
