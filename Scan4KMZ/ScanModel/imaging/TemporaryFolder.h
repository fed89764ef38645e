#pragma once

#include <string>

namespace lumetor::imaging {

// The process's own folder for scan temporary files: made on first use under
// $TMPDIR (or /tmp) with mkdtemp, so mode 0700 and a name no other user can
// predict or take; removed at exit with whatever scratch files are still in it
// (nothing else can be: the folder is this process's alone). The path ends in
// "/". Empty when the folder cannot be made.
const std::string& privateTemporaryFolder();

}  // namespace lumetor::imaging
