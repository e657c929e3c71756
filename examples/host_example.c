/* An example host of the developer kit: links voxgate.dll and voxpaths.dll at load time through
 * the kit's import libraries, sets speed and volume with the front's setters, speaks a tone
 * through the front and the engine beside it, and queries the data paths. It checks what it gets
 * and exits with 0 when all is as documented, 1 otherwise.
 *
 * It calls Win32 functions only (declared below, so no SDK headers are needed) and no C runtime
 * function, so it also builds with an MSVC-compatible compiler and no C runtime library.
 *
 * The engine used here is the project's demo engine installed as voxgate2.dll: its spcSynSpeak
 * takes (samples, sample count, chunk samples, 0, 0, callback) and plays the samples to the
 * callback in chunks. A real engine's spcSynSpeak takes its own arguments; the front passes the
 * first five through untouched. */
#define VOXGATE_DECLARE_EXPORTS
#include "voxgate.h"
#include "voxpaths.h"

/* The few Win32 functions used, from kernel32.dll. */
#define EXAMPLE_STD_OUTPUT_HANDLE ((uint32_t)-11)
__declspec(dllimport) void* __stdcall GetStdHandle(uint32_t which);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data, uint32_t size,
                                              uint32_t* written, void* overlapped);
__declspec(dllimport) void __stdcall ExitProcess(uint32_t code);

enum {
  kSampleRate = 22050,
  kInputSamples = 2 * kSampleRate, /* two seconds */
  kTonePeriod = 100,               /* 220.5 Hz */
  kTonePeak = 8000,
  kEngineChunkSamples = 1024
};

static int16_t g_input[kInputSamples];
static int32_t g_output_samples;
static int32_t g_output_peak;
static int g_failures;

static void print(const char* text) {
  uint32_t length = 0;
  uint32_t written = 0;
  while (text[length] != '\0') ++length;
  WriteFile(GetStdHandle(EXAMPLE_STD_OUTPUT_HANDLE), text, length, &written, 0);
}

static void print_int(int32_t value) {
  char digits[12];
  int at = 11;
  uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
  digits[at] = '\0';
  do {
    digits[--at] = (char)('0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0u);
  if (value < 0) digits[--at] = '-';
  print(digits + at);
}

/* Reports a whole-number result against the range it must fall in. */
static void check_range(const char* what, int32_t got, int32_t low, int32_t high) {
  const int ok = got >= low && got <= high;
  print(ok ? "ok      " : "FAILED  ");
  print(what);
  print(": got ");
  print_int(got);
  print(", expected ");
  print_int(low);
  if (high != low) {
    print(" to ");
    print_int(high);
  }
  print("\n");
  if (!ok) ++g_failures;
}

static void check_text(const char* what, const char* got, const char* expected) {
  int at = 0;
  while (got[at] != '\0' && got[at] == expected[at]) ++at;
  {
    const int ok = got[at] == expected[at];
    print(ok ? "ok      " : "FAILED  ");
    print(what);
    print(": got \"");
    print(got);
    print("\", expected \"");
    print(expected);
    print("\"\n");
    if (!ok) ++g_failures;
  }
}

/* A triangle wave: periodic, speech-like enough for the time-scaler, no maths library needed. */
static void make_tone(void) {
  int32_t i;
  for (i = 0; i < kInputSamples; ++i) {
    const int32_t phase = i % kTonePeriod;
    const int32_t rise = phase < kTonePeriod / 2 ? phase : kTonePeriod - phase;
    g_input[i] = (int16_t)(rise * 4 * kTonePeak / kTonePeriod - kTonePeak);
  }
}

static int32_t VOXGATE_STDCALL receive_audio(int16_t* samples, int32_t bytes) {
  int32_t i;
  const int32_t count = bytes / 2;
  for (i = 0; i < count; ++i) {
    const int32_t magnitude = samples[i] < 0 ? -samples[i] : samples[i];
    if (magnitude > g_output_peak) g_output_peak = magnitude;
  }
  g_output_samples += count;
  return 1;
}

static void speak_through_front(void) {
  int32_t result;
  make_tone();
  setboost(2.0f);  /* twice as fast: half the samples */
  setvolume(0.5f); /* half the amplitude */
  result = spcSynSpeak((uint32_t)(uintptr_t)g_input, kInputSamples, kEngineChunkSamples, 0, 0,
                       receive_audio);
  check_range("spcSynSpeak result", result, 0, 0);
  /* The time-scaler keeps the duration within a few pitch periods of input / speed. */
  check_range("samples heard at speed 2.0", g_output_samples, kInputSamples / 2 - 1000,
              kInputSamples / 2 + 1000);
  check_range("peak heard at volume 0.5", g_output_peak, kTonePeak / 2 - 400, kTonePeak / 2 + 400);
}

static void query_paths(void) {
  char buffer[64];
  int32_t first = 0;
  int32_t second = 0;
  setpath("C:\\voices");
  check_range("VFRegGetDataDir result", VFRegGetDataDir(buffer, sizeof buffer), VOXPATHS_OK,
              VOXPATHS_OK);
  check_text("data dir", buffer, "C:\\voices\\dict");
  check_range("VFRegGetUnitDir result",
              VFRegGetUnitDir(buffer, sizeof buffer, VOXPATHS_UNIT_FEMALE), VOXPATHS_OK,
              VOXPATHS_OK);
  check_text("female unit dir", buffer, "C:\\voices\\unit\\WFCF1000");
  check_range("VFRegGetOutDir into 4 bytes", VFRegGetOutDir(buffer, 4), VOXPATHS_NOT_WHOLE,
              VOXPATHS_NOT_WHOLE);
  check_text("out dir cut to 3 characters", buffer, "C:\\");
  check_range("VFRegGetSize result", VFRegGetSize(&first, &second), VOXPATHS_OK, VOXPATHS_OK);
  check_range("size first", first, VOXPATHS_SIZE_FIRST, VOXPATHS_SIZE_FIRST);
  check_range("size second", second, VOXPATHS_SIZE_SECOND, VOXPATHS_SIZE_SECOND);
}

static int run_example(void) {
  speak_through_front();
  query_paths();
  print(g_failures == 0 ? "example host: all as documented\n" : "example host: FAILED\n");
  return g_failures == 0 ? 0 : 1;
}

#if defined(EXAMPLE_NO_C_RUNTIME)
/* Without a C runtime there is no startup code: the process starts here. The compiler refers to
 * _fltused whenever floating point is used; the C runtime would define it. */
int _fltused = 0;
void example_entry(void) { ExitProcess((uint32_t)run_example()); }
#else
int main(void) { return run_example(); }
#endif
