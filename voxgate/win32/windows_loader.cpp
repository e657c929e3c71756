/*
 * Adapts the Win32 loader to the LoaderOps table: each function casts the portable handle, path
 * and address types to their Windows forms and forwards to one Windows call, and windows_loader
 * returns one constant table of them.
 */
#include "windows_loader.h"

#include <windows.h>

namespace voxgate {
namespace {

// The reinterpret_casts of PathChar buffers to wchar_t below depend on this equal size.
static_assert(sizeof(wchar_t) == sizeof(PathChar), "UTF-16 paths");

uint32_t own_module_path(ModuleHandle self, PathChar* buffer, uint32_t size) {
  return GetModuleFileNameW(static_cast<HMODULE>(self), reinterpret_cast<wchar_t*>(buffer), size);
}

// The loader's answer and, for a failed load, its error code.
ModuleHandle loaded(HMODULE module, uint32_t* error) {
  *error = module != nullptr ? 0 : GetLastError();
  return module;
}

ModuleHandle load(const PathChar* path, uint32_t* error) {
  return loaded(LoadLibraryW(reinterpret_cast<const wchar_t*>(path)), error);
}

ModuleHandle load_beside_engine(const PathChar* path, uint32_t* error) {
  return loaded(LoadLibraryExW(reinterpret_cast<const wchar_t*>(path), nullptr,
                               LOAD_WITH_ALTERED_SEARCH_PATH),
                error);
}

CodeAddress lookup(ModuleHandle module, const char* name) {
  return reinterpret_cast<CodeAddress>(GetProcAddress(static_cast<HMODULE>(module), name));
}

// MAKEINTRESOURCEA puts the ordinal in a name pointer's low word, which GetProcAddress reads as an
// ordinal.
CodeAddress lookup_ordinal(ModuleHandle module, uint16_t ordinal) {
  return reinterpret_cast<CodeAddress>(
      GetProcAddress(static_cast<HMODULE>(module), MAKEINTRESOURCEA(ordinal)));
}

void release(ModuleHandle module) { FreeLibrary(static_cast<HMODULE>(module)); }

// Aggregate initialisation is positional, so this order must match the field order of LoaderOps.
constexpr LoaderOps kWindowsLoader = {own_module_path, load,           load_beside_engine,
                                      lookup,          lookup_ordinal, release};

}  // namespace

const LoaderOps& windows_loader() noexcept { return kWindowsLoader; }

}  // namespace voxgate
