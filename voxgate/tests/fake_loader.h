// A loader for the engine binding whose answers a test sets, recording what the binding asks of
// it: the Windows loader's place in native tests.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine_binding.h"

namespace binding_test {

struct FakeLoader {
  std::u16string module_path = u"C:\\apps\\speech\\voxgate.dll";
  uint32_t plain_error = 0;   // the plain load's error code; 0: it loads
  uint32_t beside_error = 0;  // the same for the load with the engine's folder searched first
  bool loads_itself = false;  // a load hands back the front's own module (kSelfHandle)
  std::vector<std::string> exported;                       // names the fake engine has
  std::vector<std::pair<uint16_t, std::string>> ordinals;  // ordinal, the exported name there
  std::vector<std::u16string> loads;                       // each attempt's path, in order
  std::vector<std::string> attempts;                       // "plain" or "beside engine", in order
  std::vector<std::string> lookups;                        // by name
  std::vector<voxgate::ModuleHandle> released;
  int calls = 0;  // calls of any loader operation
};

extern FakeLoader g_loader;
extern void* const kEngineHandle;
extern void* const kSelfHandle;
extern char g_missing;  // the missing-entry routine's stand-in
extern const voxgate::LoaderOps kFakeLoader;
extern const std::vector<std::string> kAllNames;  // the twelve engine names in slot order

// The code address the fake engine gives for its i-th exported name.
voxgate::CodeAddress code_of(std::size_t i);

// attach_front() over the fake loader, as the front's own module kSelfHandle.
bool attach();

}  // namespace binding_test
