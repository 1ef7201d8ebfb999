// SPDX-License-Identifier: MIT
#include "sim/WorkerPool.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

// Runs the same function in several forked processes and gathers the lines they write. Run makes a
// temporary folder in which child w writes worker-w.txt and, on an exception, worker-w.err; the
// parent polls the children until all have ended, then reads the files in worker order. Results
// come back through these files and the exit statuses, because what a child changes in its own
// memory stays there.
int WorkerPool::DefaultWorkers() {
    unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the count is not known.
    return n == 0 ? 1 : static_cast<int>(n);
}

namespace {
long countLines(const fs::path& p) {
    std::ifstream in(p);
    long n = 0;
    for (std::string line; std::getline(in, line);) ++n;
    return n;
}
}  // namespace

std::vector<std::string> WorkerPool::Run(int workers,
                                         const std::function<int(int, std::ostream&)>& work,
                                         const std::function<void(long)>& progress) {
    workers = std::max(1, workers);
    std::string tmpl = (fs::temp_directory_path() / "clusterpop-workers-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a folder for the workers");
    fs::path dir = tmpl;
    std::vector<pid_t> pids;
    // Text still buffered here would be copied into each child and printed again when it exits.
    std::fflush(nullptr);
    std::cout.flush();
    std::cerr.flush();
    for (int w = 0; w < workers; ++w) {
        pid_t pid = fork();
        if (pid < 0) throw std::runtime_error("fork failed");
        if (pid == 0) {
            int status = 1;
            {
                // The block around `out` closes the file before std::exit, which does not destroy
                // local objects, so the last buffered lines reach the parent.
                std::ofstream out(dir / ("worker-" + std::to_string(w) + ".txt"));
                try {
                    status = work(w, out);
                } catch (const std::exception& e) {
                    std::ofstream(dir / ("worker-" + std::to_string(w) + ".err"))
                        << e.what() << "\n";
                    status = 1;
                }
            }
            std::fflush(nullptr);
            std::exit(status);
        }
        pids.push_back(pid);
    }
    std::vector<int> statuses(workers, -1);
    int running = workers;
    auto lastReport = std::chrono::steady_clock::now();
    while (running > 0) {
        for (int w = 0; w < workers; ++w) {
            if (statuses[w] != -1) continue;
            int st = 0;
            if (waitpid(pids[w], &st, WNOHANG) == pids[w]) {
                // A child killed by a signal gets 128 plus the signal's number, so signal 9 gives
                // 137; neither form can be -1, the mark for a worker still running.
                statuses[w] = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
                --running;
            }
        }
        if (running == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (progress && std::chrono::steady_clock::now() - lastReport > std::chrono::seconds(5)) {
            lastReport = std::chrono::steady_clock::now();
            long lines = 0;
            for (int w = 0; w < workers; ++w)
                lines += countLines(dir / ("worker-" + std::to_string(w) + ".txt"));
            progress(lines);
        }
    }
    std::vector<std::string> lines;
    std::string failure;
    for (int w = 0; w < workers; ++w) {
        std::ifstream in(dir / ("worker-" + std::to_string(w) + ".txt"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // The lowest-numbered failed worker is reported, whichever failed first.
        if (statuses[w] != 0 && failure.empty()) {
            std::ifstream err(dir / ("worker-" + std::to_string(w) + ".err"));
            std::string why;
            std::getline(err, why);
            failure = "worker " + std::to_string(w) + " failed (status " +
                      std::to_string(statuses[w]) + ")" + (why.empty() ? "" : ": " + why);
        }
    }
    // The folder goes before any throw below, and the error_code keeps a failed removal from
    // throwing itself.
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!failure.empty()) throw std::runtime_error(failure);
    return lines;
}
