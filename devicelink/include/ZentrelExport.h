/* Marks the names libZentrel exports. The shared library is built with
 * -fvisibility=hidden and ZENTREL_BUILDING_LIBRARY defined, so only these names
 * reach its dynamic symbol table (the linker version script then lists them).
 * The program's own copies of shared modules are built without the define and
 * stay hidden inside the program, so neither binary can call the other's copy. */
#ifndef ZENTREL_EXPORT_H
#define ZENTREL_EXPORT_H

#if defined(ZENTREL_BUILDING_LIBRARY)
#define ZENTREL_API __attribute__((visibility("default")))
#else
#define ZENTREL_API
#endif

#ifdef __cplusplus
#define ZENTREL_BEGIN_C extern "C" {
#define ZENTREL_END_C }
#else
#define ZENTREL_BEGIN_C
#define ZENTREL_END_C
#endif

#endif
