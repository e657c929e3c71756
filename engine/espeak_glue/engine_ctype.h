// Forced onto every eSpeak source (-include): its character classes and case mappings become the
// engine's own (core/unicode_ctype.h), and its setlocale call becomes one that changes nothing.
// eSpeak sets LC_CTYPE only so that the C runtime's wide-character functions know Unicode; the
// engine's own functions need no locale, and the runtime's locale is process-wide: changing it
// would change it under the host's other threads.
#pragma once

#include <ctype.h>
#include <locale.h>
#include <wchar.h>
#include <wctype.h>

#include "unicode_ctype.h"

// Reports success, changes nothing.
inline char* engine_keep_locale(int, const char*) {
  static char name[] = "C";
  return name;
}

#undef iswalpha
#undef iswdigit
#undef iswalnum
#undef iswspace
#undef iswpunct
#undef iswupper
#undef iswlower
#undef towlower
#undef towupper
#undef isalpha
#undef isdigit
#undef isalnum
#undef isspace
#undef ispunct
#undef isupper
#undef islower
#undef tolower
#undef toupper
#undef setlocale

#define iswalpha engine_iswalpha
#define iswdigit engine_iswdigit
#define iswalnum engine_iswalnum
#define iswspace engine_iswspace
#define iswpunct engine_iswpunct
#define iswupper engine_iswupper
#define iswlower engine_iswlower
#define towlower engine_towlower
#define towupper engine_towupper
#define isalpha engine_isalpha
#define isdigit engine_isdigit
#define isalnum engine_isalnum
#define isspace engine_isspace
#define ispunct engine_ispunct
#define isupper engine_isupper
#define islower engine_islower
#define tolower engine_tolower
#define toupper engine_toupper
#define setlocale engine_keep_locale
