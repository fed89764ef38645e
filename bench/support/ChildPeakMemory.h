#pragma once
// The peak memory of one benchmark case, measured in a process of its own so
// that no other case's high-water mark carries over: the benchmark program runs
// itself again with --memory-case=NAME, the child runs that case once and
// prints its resident set before the case and its peak, and the parent reads them.

#include <functional>
#include <map>
#include <string>

namespace lumetor::bench {

// A case prepares what it needs, calls `ready` (the resident set is taken
// then), and runs once.
using MemoryCase = std::function<void(const std::function<void()>& ready)>;
using MemoryCases = std::map<std::string, MemoryCase>;

struct ChildMemory {
    bool ok = false;
    double setupMegabytes = 0;  // resident when the case began
    double peakMegabytes = 0;   // the child's peak resident set
};

// In the child: when the arguments name a memory case, runs it, prints the
// figures and answers true (main then returns 0).
bool runMemoryCaseIfAsked(int argc, char** argv, const MemoryCases& cases);

// In the parent: runs the named case in a child.
ChildMemory measureInChild(const std::string& caseName);

// The benchmark program's main: a memory case when asked for one, else the benchmarks.
int benchmarkMain(int argc, char** argv, const MemoryCases& cases);

}  // namespace lumetor::bench
