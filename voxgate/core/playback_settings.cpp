#include "playback_settings.h"

#include <atomic>

#include "float_bits.h"
#include "settings_value.h"

namespace voxgate {
namespace {

// Each item is read and written in one access; a setter stores its factor before it clears the
// flag, so a reader that sees memory mode also sees the factor. The factors are kept as bits.
std::atomic<const SettingsStore*> g_store{nullptr};
std::atomic<uint32_t> g_memory_speed{kFloatOneBits};
std::atomic<uint32_t> g_memory_volume{kFloatOneBits};
std::atomic<bool> g_use_registry{true};

constexpr uint32_t kDefaultPercent = 100;

uint32_t read_factor(const char* value_name) noexcept {
  const SettingsStore* store = g_store.load(std::memory_order_acquire);
  SettingsKey key = nullptr;
  if (store == nullptr || !store->open(&key)) return kFloatOneBits;

  uint8_t data[kMaxSettingValueSize] = {};
  uint32_t size = sizeof data;
  uint32_t type = 0;
  const bool ok = store->read(key, value_name, &type, data, &size);
  store->close(key);
  uint32_t percent = 0;
  if (!ok || !percent_from_value(type, data, size, &percent)) return kFloatOneBits;
  return float_bits(factor_from_percent(percent));
}

}  // namespace

float factor_from_percent(uint32_t percent) noexcept {
  if (percent == 0) percent = kDefaultPercent;
  // In double precision, as an unsigned number: 4294967295 stays a large positive factor.
  return static_cast<float>(static_cast<double>(percent) / 100.0);
}

void use_settings_store(const SettingsStore* store) noexcept {
  g_store.store(store, std::memory_order_release);
}

uint32_t speed_bits() noexcept {
  if (!g_use_registry.load(std::memory_order_acquire))
    return g_memory_speed.load(std::memory_order_relaxed);
  return read_factor("speed");
}

uint32_t volume_bits() noexcept {
  if (!g_use_registry.load(std::memory_order_acquire))
    return g_memory_volume.load(std::memory_order_relaxed);
  return read_factor("volume");
}

float getboost() noexcept { return float_from_bits(speed_bits()); }
float getvolume() noexcept { return float_from_bits(volume_bits()); }

void set_boost_bits(uint32_t speed) noexcept {
  g_memory_speed.store(speed, std::memory_order_relaxed);
  g_use_registry.store(false, std::memory_order_release);
}

void set_volume_bits(uint32_t volume) noexcept {
  g_memory_volume.store(volume, std::memory_order_relaxed);
  g_use_registry.store(false, std::memory_order_release);
}

void set_boost(float speed) noexcept { set_boost_bits(float_bits(speed)); }
void set_volume(float volume) noexcept { set_volume_bits(float_bits(volume)); }

void reset_playback_settings() noexcept {
  g_memory_speed.store(kFloatOneBits);
  g_memory_volume.store(kFloatOneBits);
  g_use_registry.store(true);
}

}  // namespace voxgate
