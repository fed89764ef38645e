/*
 * Logs at error priority, printing percent signs in the line literally.
 */
#include "PresetStoreLog.h"

#include <syslog.h>

namespace lumetor::scan {

void writeSystemLog(const std::string& line) { syslog(LOG_ERR, "%s", line.c_str()); }

}  // namespace lumetor::scan
