/*
 * Answers character-class and case questions from fixed tables instead of the C runtime, so the
 * answers do not depend on the process locale. The wide functions binary-search the sorted ranges
 * in unicode_tables.inc. Case mapping finds the run that holds a code point and adds its delta
 * only when the code point falls on the run's step. The narrow functions answer for ASCII alone.
 */
#include "unicode_ctype.h"

#include <cstddef>
#include <cstdint>

namespace {

struct CodeRange {
  int32_t first;
  int32_t last;
};

// Every `step`-th code point from `first` to `last` maps to itself plus `delta`.
struct CaseRun {
  int32_t first;
  int32_t last;
  int32_t step;
  int32_t delta;
};

#include "unicode_tables.inc"

// The entry of `table` (sorted, not overlapping) whose first..last holds `c`, or null.
template <typename Entry, size_t N>
const Entry* find_entry(const Entry (&table)[N], int c) {
  // The search keeps a half-open window [low, high) and needs the table sorted without overlaps. A
  // code point in no entry gives null.
  size_t low = 0;
  size_t high = N;
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (c < table[mid].first) {
      high = mid;
    } else if (c > table[mid].last) {
      low = mid + 1;
    } else {
      return &table[mid];
    }
  }
  return nullptr;
}

template <size_t N>
bool in_ranges(const CodeRange (&ranges)[N], int c) {
  return find_entry(ranges, c) != nullptr;
}

template <size_t N>
int map_case(const CaseRun (&runs)[N], int c) {
  const CaseRun* run = find_entry(runs, c);
  // find_entry guarantees c >= first, so the remainder is never negative. A run 256..260 with step
  // 2 and delta 1 maps 256, 258 and 260 and leaves 257 unchanged.
  return run != nullptr && (c - run->first) % run->step == 0 ? c + run->delta : c;
}

bool ascii_upper(int c) { return c >= 'A' && c <= 'Z'; }
bool ascii_lower(int c) { return c >= 'a' && c <= 'z'; }
bool ascii_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

extern "C" {

int engine_iswalpha(int c) { return in_ranges(k_alpha_ranges, c); }
int engine_iswdigit(int c) { return in_ranges(k_digit_ranges, c); }
// A character counts as alphanumeric when either table holds it.
int engine_iswalnum(int c) { return engine_iswalpha(c) || engine_iswdigit(c); }
int engine_iswspace(int c) { return in_ranges(k_space_ranges, c); }
int engine_iswpunct(int c) { return in_ranges(k_punct_ranges, c); }
int engine_iswupper(int c) { return in_ranges(k_upper_ranges, c); }
int engine_iswlower(int c) { return in_ranges(k_lower_ranges, c); }
int engine_towlower(int c) { return map_case(k_to_lower_runs, c); }
int engine_towupper(int c) { return map_case(k_to_upper_runs, c); }

int engine_isalpha(int c) { return ascii_upper(c) || ascii_lower(c); }
int engine_isdigit(int c) { return ascii_digit(c); }
int engine_isalnum(int c) { return engine_isalpha(c) || ascii_digit(c); }
// Besides the space, this covers the contiguous ASCII controls from tab to carriage return.
int engine_isspace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Counts printable ASCII other than the space, letters and digits, and nothing beyond 0x7E.
int engine_ispunct(int c) { return c > ' ' && c < 0x7F && !engine_isalnum(c); }
int engine_isupper(int c) { return ascii_upper(c); }
int engine_islower(int c) { return ascii_lower(c); }
// Only A-Z change, matching the ASCII-only narrow answers.
int engine_tolower(int c) { return ascii_upper(c) ? c + ('a' - 'A') : c; }
int engine_toupper(int c) { return ascii_lower(c) ? c - ('a' - 'A') : c; }

}  // extern "C"
