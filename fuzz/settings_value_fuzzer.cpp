// Fuzzes how a stored "speed" or "volume" value becomes a factor: values of any registry type,
// any length (also longer than the 16-byte buffer, as RegQueryValueEx reports them) and any
// bytes, read through the playback settings on a fake store as the front reads the registry.
// Each value's data sits in a heap block of exactly its length, so ASan sees any read beyond it.
// Checked against a model written from the documented rule (settings_value.h):
//   - numbers (any type but the string ones): 1 to 4 bytes little-endian, none reads as 100,
//     more than 4 bytes fails;
//   - text: the decimal digits up to the first zero byte or the end, 1 to 10 digits, at most
//     4294967295; a multi-string must hold nothing but terminators after its first string;
//   - more than 16 bytes of any type fails; a failed read, and 0, give the factor 1.0, any other
//     percentage percent / 100 in double precision rounded to single.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "float_bits.h"
#include "fuzz_check.h"
#include "playback_settings.h"
#include "settings_store.h"
#include "settings_value.h"

namespace {

struct StoredValue {
  bool present = true;
  uint32_t type = 0;
  std::vector<uint8_t> data;
};

StoredValue g_value;  // what the fake store holds for every name

bool open_store(voxgate::SettingsKey* key) {
  *key = &g_value;
  return true;
}

bool read_value(voxgate::SettingsKey, const char*, uint32_t* type, uint8_t* data, uint32_t* size) {
  if (!g_value.present || g_value.data.size() > *size) return false;
  *type = g_value.type;
  if (!g_value.data.empty()) std::memcpy(data, g_value.data.data(), g_value.data.size());
  *size = static_cast<uint32_t>(g_value.data.size());
  return true;
}

void close_store(voxgate::SettingsKey) {}

const voxgate::SettingsStore kFakeStore = {open_store, read_value, close_store};

bool is_text_type(uint32_t type) { return type == 1 || type == 2 || type == 7; }

// The documented rule, written out again: false for a failed read.
bool model_percent(uint32_t type, const std::vector<uint8_t>& data, uint32_t* percent) {
  if (data.size() > 16) return false;
  if (!is_text_type(type)) {
    if (data.size() > 4) return false;
    uint64_t n = data.empty() ? 100 : 0;
    for (size_t i = 0; i < data.size(); ++i) n |= uint64_t{data[i]} << (8 * i);
    *percent = static_cast<uint32_t>(n);
    return true;
  }
  size_t digits = 0;
  while (digits < data.size() && data[digits] != 0) ++digits;
  if (digits == 0 || digits > 10) return false;
  if (type == 7)
    for (size_t i = digits; i < data.size(); ++i)
      if (data[i] != 0) return false;
  uint64_t n = 0;
  for (size_t i = 0; i < digits; ++i) {
    if (data[i] < '0' || data[i] > '9') return false;
    n = n * 10 + (data[i] - '0');
  }
  if (n > 0xFFFFFFFFu) return false;
  *percent = static_cast<uint32_t>(n);
  return true;
}

uint32_t model_factor_bits(bool ok, uint32_t percent) {
  if (!ok || percent == 0) return voxgate::float_bits(1.0f);
  return voxgate::float_bits(static_cast<float>(static_cast<double>(percent) / 100.0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  voxgate::reset_playback_settings();
  voxgate::use_settings_store(&kFakeStore);
  while (in.remaining_bytes() > 0) {
    g_value.present = in.ConsumeIntegralInRange<int>(0, 15) != 0;
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
      case 0:
        g_value.type = in.ConsumeIntegral<uint32_t>();
        break;
      default:  // the string types and the numbers that users store most
        g_value.type = in.PickValueInArray<uint32_t>({0, 1, 2, 3, 4, 7, 11});
        break;
    }
    const size_t length = in.ConsumeBool() ? in.ConsumeIntegralInRange<size_t>(0, 18)
                                           : in.ConsumeIntegralInRange<size_t>(0, 300);
    g_value.data = in.ConsumeBytes<uint8_t>(length);

    uint32_t percent = 0;
    const bool direct = voxgate::percent_from_value(
        g_value.type, g_value.data.data(), static_cast<uint32_t>(g_value.data.size()), &percent);
    uint32_t expected = 0;
    const bool model = model_percent(g_value.type, g_value.data, &expected);
    FUZZ_CHECK(direct == model && (!model || percent == expected),
               "type %u, %zu bytes: %s %u; expected %s %u", g_value.type, g_value.data.size(),
               direct ? "read" : "failed", percent, model ? "read" : "failed", expected);

    const uint32_t want = model_factor_bits(g_value.present && model, expected);
    const uint32_t speed = voxgate::speed_bits();
    const uint32_t volume = voxgate::volume_bits();
    FUZZ_CHECK(speed == want && volume == want,
               "type %u, %zu bytes%s: speed bits 0x%08x, volume bits 0x%08x; expected 0x%08x",
               g_value.type, g_value.data.size(), g_value.present ? "" : " (missing)", speed,
               volume, want);
  }
  voxgate::use_settings_store(nullptr);
  return 0;
}
