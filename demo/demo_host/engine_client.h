// The demo host's side of the engine module voxgate2.dll when it is loaded alone, without the
// front: the engine's own output for a text is the reference for what the front makes of it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "voxgate.h"

namespace demo {

// The engine's speak entry point: UTF-8 text, a voice name (null or "" for English), three
// zeros, and the audio callback. Returns 0 when the text was spoken or stopped.
using EngineSpeakFn = int32_t(__stdcall*)(const char* text, const char* voice, uint32_t, uint32_t,
                                          uint32_t, voxgate_audio_callback callback);

struct EngineClient {
  HMODULE module = nullptr;
  EngineSpeakFn speak = nullptr;
};

// Loads dir\voxgate2.dll and looks up its spcSynSpeak. False with `error` set when that fails.
bool load_engine(const std::string& dir, EngineClient& engine, std::string& error);

// A speak result of the engine (or of the front, which passes the engine's on) in words.
std::string describe_speak_result(int32_t result);

// True when the result says the engine has no voice of the name it was given.
bool is_unknown_voice(int32_t result);

}  // namespace demo
