// Forced onto every eSpeak source (-include), beside engine_ctype.h. eSpeak reports trouble with
// fprintf(stderr, ...); inside a host's process stderr belongs to the host (its console or its
// log), so those lines are dropped. The engine reports every failure through its results
// instead. Writes to any other stream go through unchanged.
#pragma once

#include <stdarg.h>
#include <stdio.h>

inline int engine_fprintf(FILE* stream, const char* format, ...) {
  if (stream == stderr) return 0;
  va_list args;
  va_start(args, format);
  const int written = vfprintf(stream, format, args);
  va_end(args);
  return written;
}

#undef fprintf
#define fprintf engine_fprintf
