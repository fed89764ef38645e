// Points the library's debug log at a folder of the test's own, so tests never
// touch /tmp/KMZDebug or /tmp/KMZLog.log.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DebugLog.h"
#include "DebugLogInternal.h"
#include "ScratchFolder.h"

class TempDebugLog {
public:
    TempDebugLog() {
        if (folder.empty()) return;  // no scratch folder: not ready, and the log stays where it was
        ready = lumetor::zentrel::setDebugLogPaths(switchFile.c_str(), logFile.c_str());
        DebugEnd();
    }
    ~TempDebugLog() { DebugEnd(); }
    TempDebugLog(const TempDebugLog&) = delete;
    TempDebugLog& operator=(const TempDebugLog&) = delete;

    void switchOn() const { std::ofstream(switchFile).put('\n'); }
    void switchOff() const { std::filesystem::remove(switchFile); }
    std::string text() const { return readFile(logFile); }

    static std::string readFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    static std::vector<std::string> linesOf(const std::string& text) {
        std::vector<std::string> lines;
        std::stringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // The message part of a log line (after "(pid) ").
    static std::string messageOf(const std::string& line) {
        size_t end = line.find(") ");
        return end == std::string::npos ? line : line.substr(end + 2);
    }

    // The messages of the log, without the empty lines that messages ending in
    // "\n" leave behind.
    std::vector<std::string> messages() const {
        std::vector<std::string> result;
        for (const auto& line : linesOf(text())) {
            if (!line.empty()) result.push_back(messageOf(line));
        }
        return result;
    }

    bool ready = false;
    const lumetor::testing::ScratchFolder scratch;  // goes last, after the log is closed
    const std::filesystem::path& folder = scratch.path();
    const std::filesystem::path switchFile = folder / "KMZDebug";
    const std::filesystem::path logFile = folder / "KMZLog.log";
};
