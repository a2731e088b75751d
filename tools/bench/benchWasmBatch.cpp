// The grading runner's machine built for WebAssembly and run under Node.js: one program file
// run as `taviksim --batch` runs it (a machine of its own, the same inputs, nothing drawn),
// printing the instructions executed, the stop and the run's own seconds as one JSON line.
// benchWasmBatch.js runs it beside the native `taviksim --batch` on the same file.
//
// Usage: node bench_wasm_batch.js FILE.vxh MAX_INSTRUCTIONS

#include "batch/batchSession.h"
#include "batch/runInputs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_wasm_batch FILE.vxh MAX_INSTRUCTIONS\n");
        return 2;
    }
    RunInputs inputs;
    inputs.maxInstructions = std::atoll(argv[2]);
    BatchSession session(inputs, std::nullopt, ".");
    const auto start = std::chrono::steady_clock::now();
    const RunResult run = session.run(argv[1]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("{\"executed\":%lld,\"stop\":\"%s\",\"seconds\":%.6f}\n", run.executed, run.stop.c_str(), seconds);
    return 0;
}
