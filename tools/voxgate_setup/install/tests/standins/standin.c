/* A stand-in for a library that an attacker could drop beside a program: when the loader takes
   it, its start-up writes a marker file beside it, named after it with ".loaded" appended. Every
   function that the program imports from the real library is exported here as a stub (the .def
   file that make_standins.sh writes), so that a program that loads it still starts and the
   marker shows the load; nothing is expected to call them. */
#include <windows.h>

int standin_stub(void) { return 0; }

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    wchar_t path[MAX_PATH + 8];
    const DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
      lstrcpyW(path + n, L".loaded");
      const HANDLE marker =
          CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
      if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
    }
  }
  return TRUE;
}
