// A host's try/except around a call, built as compilers build it for x86 Windows (host_catch.S):
// a frame record in the thread's fs:[0] chain whose handler takes every exception, unwinds every
// frame below it with RtlUnwind and resumes after the call with the saved stack. And a host whose
// handler resumes execution where the exception was raised.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Calls body(context). Returns 0 when it returned, 1 when an exception was caught, whose code is
// then stored in *code.
uint32_t host_catch_call(void (*body)(void*), void* context, uint32_t* code);

// Calls body(context) under a handler that resumes execution where each exception was raised
// (ExceptionContinueExecution), counting them in *count. Returns 0.
uint32_t host_resume_call(void (*body)(void*), void* context, uint32_t* count);

#ifdef __cplusplus
}
#endif
