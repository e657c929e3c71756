// pe_budget_bench: what voxgate-setup's PE reader spends on one file at most. Reads each hostile
// image (tables that lie: hostile_images.h) and two sound DLLs at the reader's bounds (the most
// export names, and the most imported functions, that pe_limits.h lets through), and prints for
// each the time of one read (best of 5) and the most memory the read held at once (counted by
// this program's operator new). Prints a Markdown table; checks nothing.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "hostile_images.h"
#include "pe_builder.h"
#include "plumbing/pe_image.h"
#include "plumbing/pe_limits.h"

namespace {

size_t g_held = 0;  // bytes allocated through operator new and not yet freed
size_t g_peak = 0;

}  // namespace

void* operator new(size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  g_held += malloc_usable_size(block);
  g_peak = std::max(g_peak, g_held);
  return block;
}

void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  g_held -= malloc_usable_size(block);
  std::free(block);
}

void operator delete(void* block, size_t) noexcept { operator delete(block); }

namespace {

using setup_test::HostileImage;

const char* kind_name(voxgate_setup::ImageKind kind) {
  switch (kind) {
    case voxgate_setup::ImageKind::kDll32:
      return "a 32-bit DLL";
    case voxgate_setup::ImageKind::kMalformed:
      return "malformed";
    case voxgate_setup::ImageKind::kTruncated:
      return "cut short";
    default:
      return "no DLL";
  }
}

// 65536 exports with names of 120 bytes: 7.5 MiB of names, under the 8 MiB that a file may have.
HostileImage most_export_names() {
  setup_test::PeDll dll{"bounds.dll", {}, {}, ""};
  for (uint32_t i = 1; i <= voxgate_setup::kMaxExportNames; ++i) {
    std::string name = "export_" + std::to_string(i);
    name.resize(120, 'x');
    dll.exports.push_back({name, i, ""});
  }
  return {"65536 export names of 120 bytes (at the bounds)", setup_test::build_dll(dll).bytes};
}

// 4096 libraries, 16 functions of 100 bytes each: 65536 imported functions.
HostileImage most_imported_functions() {
  setup_test::PeDll dll{"bounds.dll", {{"spcSynSpeak", 1, ""}}, {}, ""};
  for (uint32_t l = 0; l < voxgate_setup::kMaxImportedLibraries; ++l) {
    setup_test::PeImport import{"library" + std::to_string(l) + ".dll", {}};
    for (int f = 0; f < 16; ++f) {
      std::string name = "function_" + std::to_string(l) + "_" + std::to_string(f);
      name.resize(100, 'x');
      import.functions.push_back({name, 0});
    }
    dll.imports.push_back(import);
  }
  return {"4096 libraries, 65536 imported functions of 100 bytes (at the bounds)",
          setup_test::build_dll(dll).bytes};
}

double best_read_ms(const std::vector<uint8_t>& bytes, voxgate_setup::ImageKind* kind) {
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const voxgate_setup::PeImage image = voxgate_setup::read_pe_image(bytes.data(), bytes.size());
    const auto end = std::chrono::steady_clock::now();
    *kind = image.kind;
    best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
  }
  return best;
}

// The most memory that one read holds at once, the image it returns included.
double read_peak_mib(const std::vector<uint8_t>& bytes) {
  const size_t before = g_held;
  g_peak = g_held;
  // The returned image lives to the end of the statement, so the peak includes it.
  static_cast<void>(voxgate_setup::read_pe_image(bytes.data(), bytes.size()));
  return static_cast<double>(g_peak - before) / (1024.0 * 1024.0);
}

}  // namespace

int main() {
  std::vector<HostileImage> images = setup_test::malformed_images();
  images.push_back(most_export_names());
  images.push_back(most_imported_functions());
  std::printf("### PE reader, one file at most (native x86-64)\n\n");
  std::printf("| file | size | read as | one read, ms | most memory held, MiB |\n");
  std::printf("|---|---:|---|---:|---:|\n");
  for (const HostileImage& image : images) {
    voxgate_setup::ImageKind kind = voxgate_setup::ImageKind::kNotExecutable;
    const double ms = best_read_ms(image.bytes, &kind);
    std::printf("| %s | %.1f KiB | %s | %.2f | %.1f |\n", image.name,
                static_cast<double>(image.bytes.size()) / 1024.0, kind_name(kind), ms,
                read_peak_mib(image.bytes));
  }
  std::printf(
      "\nBest of 5 reads; memory counted at operator new, the file itself not included.\n\n");
  return 0;
}
