/*
 * Loads the real front from a deployment folder and gives tests a recording host. The constructor
 * resets the host globals and loads voxgate.dll. If the engine is already loaded beside it, the
 * constructor fetches the engine's FixtureState and clears its script. host_a and host_b append
 * each delivery to g_deliveries and answer from g_answers per request. A new request is detected
 * when the engine's spcSynSpeak count changes. The setting helpers write values under the per-user
 * key.
 */
#include "front_under_test.h"

#include "pe_tables.h"

namespace win_test {

std::vector<Delivery> g_deliveries;
int32_t g_host_result = 1;
std::vector<int32_t> g_answers;
void (*g_inside_host)() = nullptr;

namespace {
// This points into the engine's memory, so the destructor clears it before FreeLibrary can unmap
// it.
const FixtureState* g_engine_state = nullptr;  // of the front under test
uint32_t g_request = 0;  // the engine's spcSynSpeak count at the last delivery
std::size_t g_deliveries_in_request = 0;

// With g_answers = {1, 0}, a request's first delivery gets 1, its second 0, and any later one
// g_host_result. The counter restarts whenever speak_calls differs from g_request.
int32_t record(int host, int16_t* samples, int32_t bytes) {
  const int32_t chunk = g_engine_state != nullptr ? g_engine_state->chunk_in_play : 0;
  // The byte count is halved to get whole samples, so an odd count drops the last byte.
  g_deliveries.push_back(
      Delivery{host, std::vector<int16_t>(samples, samples + bytes / 2), bytes, chunk});
  if (g_engine_state != nullptr && g_engine_state->speak_calls != g_request) {
    g_request = g_engine_state->speak_calls;
    g_deliveries_in_request = 0;
  }
  // The hook runs after the delivery is recorded and before the answer is chosen.
  if (g_inside_host != nullptr) g_inside_host();
  const std::size_t delivery = g_deliveries_in_request++;
  return delivery < g_answers.size() ? g_answers[delivery] : g_host_result;
}
}  // namespace

int32_t __stdcall host_a(int16_t* samples, int32_t bytes) { return record(0, samples, bytes); }
int32_t __stdcall host_b(int16_t* samples, int32_t bytes) { return record(1, samples, bytes); }

// A negative host concatenates the deliveries of both hosts in arrival order.
std::vector<int16_t> delivered(int host) {
  std::vector<int16_t> all;
  for (const Delivery& d : g_deliveries)
    if (host < 0 || d.host == host) all.insert(all.end(), d.samples.begin(), d.samples.end());
  return all;
}

void reset_host() {
  g_deliveries.clear();
  g_host_result = 1;
  g_answers.clear();
  g_inside_host = nullptr;
}

std::string deploy_dir(const std::string& variant) {
  return vox_test::exe_directory() + "deploy\\" + variant + "\\";
}

FrontUnderTest::FrontUnderTest(const std::string& variant) {
  reset_host();
  const std::string dir = deploy_dir(variant);
  front_ = LoadLibraryA((dir + "voxgate.dll").c_str());
  // The error is read immediately, before any later call can overwrite the thread's last error.
  load_error_ = GetLastError();
  if (front_ == nullptr) return;
  // GetModuleHandleA only finds an engine the front has already loaded; it never loads one.
  engine_ = GetModuleHandleA((dir + "voxgate2.dll").c_str());
  if (engine_ != nullptr)
    if (auto fn = reinterpret_cast<FixtureStateFn>(GetProcAddress(engine_, "fixture_state")))
      state_ = fn();
  if (state_ != nullptr) {
    state_->script = nullptr;
    state_->script_length = 0;
    state_->speak_result = 0x5EED;
    state_->stop_on_zero = 0;
  }
  g_engine_state = state_;
  // Syncing to the current count makes the first delivery of the next spcSynSpeak start a fresh
  // request.
  g_request = state_ != nullptr ? state_->speak_calls : 0;
}

FrontUnderTest::~FrontUnderTest() {
  // The global is cleared only if it still belongs to this instance.
  if (g_engine_state == state_) g_engine_state = nullptr;
  if (front_ != nullptr) FreeLibrary(front_);
}

const void* FrontUnderTest::entry(const char* name) const {
  return reinterpret_cast<const void*>(GetProcAddress(front_, name));
}

int32_t FrontUnderTest::speak(voxgate_audio_callback host, uint32_t a1, uint32_t a2, uint32_t a3,
                              uint32_t a4, uint32_t a5) const {
  auto fn = reinterpret_cast<voxgate_speak_fn>(entry("spcSynSpeak"));
  return fn(a1, a2, a3, a4, a5, host);
}

void FrontUnderTest::setboost(float speed) const {
  reinterpret_cast<voxgate_set_factor_fn>(entry("setboost"))(speed);
}

void FrontUnderTest::setvolume(float volume) const {
  reinterpret_cast<voxgate_set_factor_fn>(entry("setvolume"))(volume);
}

void FrontUnderTest::set_script(const std::vector<std::vector<int16_t>>& chunks) {
  std::vector<std::pair<std::vector<int16_t>, int32_t>> with_bytes;
  for (const auto& c : chunks) with_bytes.emplace_back(c, static_cast<int32_t>(c.size() * 2));
  set_script_bytes(with_bytes);
}

void FrontUnderTest::set_script_bytes(
    const std::vector<std::pair<std::vector<int16_t>, int32_t>>& chunks) {
  chunk_data_.clear();
  script_.clear();
  for (const auto& c : chunks) chunk_data_.push_back(c.first);
  // The pointers are taken only after every copy is in chunk_data_, so vector reallocation cannot
  // invalidate them. A null pointer is passed only for an empty chunk declared as 0 bytes.
  for (std::size_t i = 0; i < chunks.size(); ++i)
    script_.push_back(FixtureChunk{
        chunks[i].second == 0 && chunk_data_[i].empty() ? nullptr : chunk_data_[i].data(),
        chunks[i].second});
  // This requires state_, so it needs an engine that exported fixture_state.
  state_->script = script_.data();
  state_->script_length = static_cast<int32_t>(script_.size());
}

// The last chunk holds the remainder: 10 samples split by 4 give chunks of 4, 4 and 2.
std::vector<std::vector<int16_t>> split(const std::vector<int16_t>& samples, std::size_t chunk) {
  std::vector<std::vector<int16_t>> chunks;
  for (std::size_t at = 0; at < samples.size(); at += chunk)
    chunks.emplace_back(samples.begin() + at,
                        samples.begin() + std::min(samples.size(), at + chunk));
  return chunks;
}

void delete_settings_key() { RegDeleteKeyA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY); }

// The key is created if it is missing; size is the value's length in bytes.
static void set_setting(const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, VOXGATE_SETTINGS_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                  nullptr);
  RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
}

void set_setting_dword(const char* name, DWORD value) {
  set_setting(name, REG_DWORD, &value, sizeof value);
}

void set_setting_binary(const char* name, const std::vector<uint8_t>& data) {
  set_setting(name, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
}

void set_setting_text(const char* name, DWORD type, const std::string& bytes) {
  set_setting(name, type, bytes.data(), static_cast<DWORD>(bytes.size()));
}

}  // namespace win_test
