/*
 * Provides a fake engine and recording hosts for driving the stage. fake_engine_speak plays
 * g_script through the stage's chunk callback, one chunk at a time, each from its own guarded
 * buffer, and logs every answer and every buffer as the callback left it. host_a and host_b record
 * each delivery with the chunk under way and answer from g_answers, then g_host_result. BoundStage
 * clears all this shared global state before binding a fresh stream and the fake engine.
 */
#include "stage_harness.h"

#include <cstring>

namespace stage_test {

std::vector<Chunk> g_script;
EngineLog g_engine;
std::vector<Delivery> g_deliveries;
int32_t g_host_result = 1;
std::vector<int32_t> g_answers;
bool g_engine_stops_on_zero = false;
void (*g_inside_host)() = nullptr;
void (*g_between_chunks)(std::size_t done) = nullptr;
int g_engine_speaks = 0;

namespace {
// Set only inside the engine's loop, so a delivery made after the engine returned records -1.
int g_current_chunk = -1;
// Counts deliveries since the fake engine last started and indexes g_answers; reset at each
// fake_engine_speak.
std::size_t g_deliveries_in_request = 0;

int32_t record(int host, int16_t* samples, int32_t bytes) {
  // Only bytes / 2 samples are copied, so a 7-byte delivery records 3 samples and no odd byte.
  Delivery d{host, std::vector<int16_t>(samples, samples + bytes / 2), bytes, g_current_chunk};
  g_deliveries.push_back(std::move(d));
  if (g_inside_host != nullptr) g_inside_host();
  // Post-increment: the first delivery of a request takes g_answers[0].
  const std::size_t delivery = g_deliveries_in_request++;
  return delivery < g_answers.size() ? g_answers[delivery] : g_host_result;
}
}  // namespace

Chunk chunk_of(const std::vector<int16_t>& samples) {
  return Chunk{samples, static_cast<int32_t>(samples.size() * 2)};
}

std::vector<Chunk> split(const std::vector<int16_t>& samples, std::size_t chunk_samples) {
  std::vector<Chunk> chunks;
  for (std::size_t at = 0; at < samples.size(); at += chunk_samples) {
    // The last chunk takes what is left: 2500 samples split by 1024 give 1024, 1024 and 452.
    const std::size_t n = std::min(chunk_samples, samples.size() - at);
    chunks.push_back(chunk_of(std::vector<int16_t>(samples.data() + at, samples.data() + at + n)));
  }
  return chunks;
}

int32_t VOXGATE_STDCALL fake_engine_speak(uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4,
                                          uint32_t a5, voxgate::AudioCallback chunk_callback) {
  g_engine = EngineLog();
  const uint32_t args[5] = {a1, a2, a3, a4, a5};
  std::memcpy(g_engine.args, args, sizeof args);
  g_engine.calls = 1;
  ++g_engine_speaks;
  g_deliveries_in_request = 0;
  for (std::size_t i = 0; i < g_script.size(); ++i) {
    Chunk& c = g_script[i];
    // The engine's own buffer, one guard byte after the announced length.
    std::vector<uint8_t> buffer(c.samples.size() * 2 + 2, 0xA5);
    if (!c.samples.empty()) std::memcpy(buffer.data(), c.samples.data(), c.samples.size() * 2);
    g_current_chunk = static_cast<int>(i);
    int16_t* pointer = c.null_pointer ? nullptr : reinterpret_cast<int16_t*>(buffer.data());
    const int32_t answer = chunk_callback(pointer, c.bytes);
    g_engine.callback_results.push_back(answer);
    // Copied after the callback returns, so tests can check in-place scaling and the untouched odd
    // byte.
    g_engine.chunk_bytes_after.push_back(buffer);
    if (g_between_chunks != nullptr) g_between_chunks(i + 1);
    // Without g_engine_stops_on_zero every chunk is played whatever the callback answers.
    if (answer == 0 && g_engine_stops_on_zero) break;
  }
  g_current_chunk = -1;
  return kEngineResult;
}

int32_t VOXGATE_STDCALL host_a(int16_t* samples, int32_t bytes) {
  return record(0, samples, bytes);
}
int32_t VOXGATE_STDCALL host_b(int16_t* samples, int32_t bytes) {
  return record(1, samples, bytes);
}

std::vector<int16_t> delivered(int host) {
  std::vector<int16_t> all;
  for (const Delivery& d : g_deliveries)
    if (host < 0 || d.host == host) all.insert(all.end(), d.samples.begin(), d.samples.end());
  return all;
}

BoundStage::BoundStage() : stream_(sonicCreateStream(22050, 1)) {
  g_script.clear();
  g_deliveries.clear();
  g_engine = EngineLog();
  g_host_result = 1;
  g_answers.clear();
  g_engine_stops_on_zero = false;
  g_inside_host = nullptr;
  g_between_chunks = nullptr;
  g_engine_speaks = 0;
  voxgate::use_settings_store(nullptr);  // registry mode with no key: both factors 1.0
  voxgate::reset_playback_settings();
  voxgate::bind_stage(stream_, fake_engine_speak);
}

BoundStage::~BoundStage() {
  // Unbinding comes before sonicDestroyStream, so the stage is not left bound to a destroyed
  // stream.
  voxgate::unbind_stage();
  voxgate::reset_playback_settings();
  sonicDestroyStream(stream_);
}

}  // namespace stage_test
