// Character classes and case mappings for eSpeak's sources, the same on every host.
//
// The C runtime's versions depend on the process locale: under Windows' "C" locale towlower maps
// only A-Z, so Cyrillic or Greek capitals would not be lower-cased and would be spoken as other
// words; and setting a locale to fix that would change it for every thread of the host. These
// functions take the answers from tables of the whole Unicode range instead (unicode_tables.inc,
// generated from the C.UTF-8 locale that Debian's espeak program runs under), and the narrow
// ones answer for ASCII only, as that locale does. They take and return code points as int, so
// characters beyond U+FFFF keep their value although Windows' wchar_t has 16 bits.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int engine_iswalpha(int c);
int engine_iswdigit(int c);
int engine_iswalnum(int c);
int engine_iswspace(int c);
int engine_iswpunct(int c);
int engine_iswupper(int c);
int engine_iswlower(int c);
int engine_towlower(int c);
int engine_towupper(int c);

int engine_isalpha(int c);
int engine_isdigit(int c);
int engine_isalnum(int c);
int engine_isspace(int c);
int engine_ispunct(int c);
int engine_isupper(int c);
int engine_islower(int c);
int engine_tolower(int c);
int engine_toupper(int c);

#ifdef __cplusplus
}
#endif
