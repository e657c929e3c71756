// What eSpeak's synthesizer sources refer to but the engine leaves out.
#include <windows.h>

#include <ctime>

// nanosleep: only eSpeak's playback modes sleep, never the engine's synchronous one. Defined
// here so that the threads library that provides it stays out of the engine.
extern "C" int nanosleep(const struct timespec* period, struct timespec* remaining) {
  Sleep(static_cast<DWORD>(period->tv_sec * 1000 + period->tv_nsec / 1000000));
  if (remaining != nullptr) {
    remaining->tv_sec = 0;
    remaining->tv_nsec = 0;
  }
  return 0;
}

// MBROLA: eSpeak loads an MBROLA voice only for a voice from voices/mb, which needs MBROLA's own
// data and library; without them init_MBR fails and eSpeak reports the voice as not found.

extern "C" {

int init_MBR(const char*) { return -1; }
void close_MBR(void) {}
int reset_MBR() { return 0; }
int read_MBR(void*, int) { return 0; }
int write_MBR(const char*) { return 0; }
int flush_MBR(void) { return 0; }
int getFreq_MBR(void) { return 0; }
void setVolumeRatio_MBR(float) {}
int lastErrorStr_MBR(char* buffer, int size) {
  if (buffer != nullptr && size > 0) {
    buffer[0] = '\0';
  }
  return 0;
}
void resetError_MBR(void) {}

}  // extern "C"
