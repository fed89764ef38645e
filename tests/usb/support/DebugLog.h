// Stand-in declaration of the debug log until the link library's header lands.
#ifndef ZENTREL_DEBUGLOG_H
#define ZENTREL_DEBUGLOG_H
#ifdef __cplusplus
extern "C" {
#endif
void writeDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
#ifdef __cplusplus
}
#endif
#endif
