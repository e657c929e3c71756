// voxpaths.dll as a host sees it: the data path provider's five entry points, all cdecl and
// exported undecorated. Usable from C and C++, with MSVC and MinGW; link voxpaths.lib (MSVC) or
// libvoxpaths.dll.a (MinGW).
//
// Copy-out into `buffer` of `length` bytes: a result that fits is followed by zero bytes up to
// `length` and the call returns VOXPATHS_OK. A result that does not fit is cut to length - 1
// characters plus a terminating zero and the call returns VOXPATHS_NOT_WHOLE. length == 0 writes
// nothing; a null buffer with length > 0 writes nothing and returns VOXPATHS_NOT_WHOLE.
#pragma once

#include <stdint.h>

#if defined(_WIN32)
#define VOXPATHS_CDECL __cdecl
#else
#define VOXPATHS_CDECL
#endif

// Results of the queries.
#define VOXPATHS_OK 0
#define VOXPATHS_NOT_WHOLE 1  // cut to fit, null buffer, or (VFRegGetUnitDir) an unknown kind

// Kinds for VFRegGetUnitDir.
#define VOXPATHS_UNIT_MALE 1    // base path + "\unit\WFCM1000"
#define VOXPATHS_UNIT_FEMALE 2  // base path + "\unit\WFCF1000"

// The size pair VFRegGetSize stores.
#define VOXPATHS_SIZE_FIRST 22
#define VOXPATHS_SIZE_SECOND 1

#ifdef __cplusplus
extern "C" {
#endif

// Ordinal 1: base path + "\dict".
int32_t VOXPATHS_CDECL VFRegGetDataDir(char* buffer, uint32_t length);

// Ordinal 2: the base path itself.
int32_t VOXPATHS_CDECL VFRegGetOutDir(char* buffer, uint32_t length);

// Ordinal 3: stores VOXPATHS_SIZE_FIRST and VOXPATHS_SIZE_SECOND (a null pointer is skipped);
// returns VOXPATHS_OK.
int32_t VOXPATHS_CDECL VFRegGetSize(int32_t* first, int32_t* second);

// Ordinal 4: base path + the unit folder of `kind`. Any other kind returns VOXPATHS_NOT_WHOLE
// and writes nothing.
int32_t VOXPATHS_CDECL VFRegGetUnitDir(char* buffer, uint32_t length, int32_t kind);

// Ordinal 5: stores a copy of the base path; null or "" empties it.
void VOXPATHS_CDECL setpath(const char* path);

#ifdef __cplusplus
}
#endif
