// Every fuzz target starts with the log's echo off: the game logs each input it refuses, and in a
// fuzzing run those lines would bury libFuzzer's own report.

#include "core/base/Log.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    core::Log::setEcho(false);
    return 0;
}
