// The main() of a benchmark program: the engine's log stays quiet so that figures print clean.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/Log.h"

int main(int argc, char** argv) {
    engine::Log::SetEchoToStderr(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
