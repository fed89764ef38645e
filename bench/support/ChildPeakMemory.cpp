/*
 * The two processes meet through a pipe and one line of text. measureInChild forks, points the
 * child's stdout at the pipe and executes its own binary with the case flag. benchmarkMain in the
 * new process hands the flag to runMemoryCaseIfAsked, which prints two kilobyte figures after the
 * case. The parent reads to the end, reaps the child and converts them.
 */
#include "ChildPeakMemory.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace lumetor::bench {

namespace {

constexpr char kCaseFlag[] = "--memory-case=";

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
double statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        // stod skips the leading blanks and stops at the unit: "VmRSS:   2048 kB" gives 2048.
        if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size()));
    }
    return 0;
}

}  // namespace

bool runMemoryCaseIfAsked(int argc, char** argv, const MemoryCases& cases) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kCaseFlag, std::strlen(kCaseFlag)) != 0) continue;
        const auto found = cases.find(argv[i] + std::strlen(kCaseFlag));
        if (found == cases.end()) {
            // Not two numbers, so the parent's sscanf fails and ok stays false even with exit code
            // 0.
            std::printf("unknown\n");
            return true;
        }
        double setup = 0;
        found->second([&] { setup = statusKilobytes("VmRSS"); });
        std::printf("%f %f\n", setup, statusKilobytes("VmHWM"));
        return true;
    }
    return false;
}

ChildMemory measureInChild(const std::string& caseName) {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ChildMemory result;
    if (n <= 0) return result;
    int out[2];
    if (pipe(out) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const std::string flag = kCaseFlag + caseName;
        execl(self, self, flag.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails; the nonzero status keeps ok false.
        _exit(127);
    }
    // While the parent holds a write end, read never reports end of file.
    close(out[1]);
    std::string text;
    char buffer[256];
    // Drained before waitpid: a child blocked on a full pipe would never exit.
    for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(got));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // The figures are the last line: whatever the case printed comes before them.
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t lastLine = text.rfind('\n');
    if (lastLine != std::string::npos) text.erase(0, lastLine + 1);
    double setupKb = 0, peakKb = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::sscanf(text.c_str(), "%lf %lf", &setupKb, &peakKb) == 2) {
        result.ok = true;
        result.setupMegabytes = setupKb / 1024.0;
        result.peakMegabytes = peakKb / 1024.0;
    }
    return result;
}

int benchmarkMain(int argc, char** argv, const MemoryCases& cases) {
    // Must come before ReportUnrecognizedArguments, which would reject the case flag.
    if (runMemoryCaseIfAsked(argc, argv, cases)) return 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace lumetor::bench
