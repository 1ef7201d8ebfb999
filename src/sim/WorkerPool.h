// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Work spread over worker processes (fork): the engine keeps one current world and
// class-level state per process, so parallel games need processes, not threads. Each worker
// writes lines to its own file; the output comes back in worker order once all are done.
class WorkerPool {
  public:
    // `work(worker, out)` runs in a child process for worker = 0 .. workers-1 and returns its
    // exit status. `progress(linesSoFar)` is called in this process now and then while they run.
    // Throws std::runtime_error when a worker fails or dies, naming it and its last error.
    static std::vector<std::string> Run(int workers,
                                        const std::function<int(int, std::ostream&)>& work,
                                        const std::function<void(long)>& progress = nullptr);
    static int DefaultWorkers();
};
