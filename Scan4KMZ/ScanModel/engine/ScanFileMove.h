#pragma once
// Moves a finished temporary file to its final name in the save folder without
// ever replacing a file: a name taken meanwhile moves on to the next "_n".
// Across file systems the file is copied to a hidden name in the save folder,
// flushed to disk and then renamed, so the final name never shows a partial
// file; the temporary file is removed only once the copy is in place.

#include "ScanFileNames.h"

#include <optional>
#include <string>

namespace lumetor::scan {

struct ScanFileMoveResult {
    bool moved = false;
    std::string path;  // the final path when moved
    int error = 0;     // errno of the step that failed
};

ScanFileMoveResult moveScanFile(const std::string& source, const ScanFileName& name, unsigned firstNumber);

}  // namespace lumetor::scan
