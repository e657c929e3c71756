// The proof of an install: voxgate-setup starts itself with a verb that users never type, which
// loads the installed front as the application would (the front's start-up loads the engine
// beside it, and the engine its own libraries from there) and ends with the loader's answer as
// its exit code. The parent waits a limited time, so an engine that hangs at start-up, or
// crashes, fails the proof instead of the setup. The child runs in the front's folder and never
// takes a library from its own folder or the user's current one (dll_directories.h).
#pragma once

#include <string>

#include "install/folder_ops.h"

namespace voxgate_setup {

// The verb for the process that loads the front: `voxgate-setup load-proof "PATH"`.
extern const wchar_t kLoadProofVerb[];

// How long the front and its engine may take to load.
constexpr unsigned kLoadProofLimitMs = 20000;

// Runs `program` with the proof verb on `dll` and waits at most `limit_ms`.
LoadProof prove_load_in_child(const std::wstring& program, const std::wstring& dll,
                              unsigned limit_ms);

// The verb's work in the child: loads and frees `dll`. Exit code 0 when it loaded, else the
// loader's error, or the code of an exception raised while loading.
int run_load_proof(const std::wstring& dll);

}  // namespace voxgate_setup
