# vox_sse2: for voxgate.dll's core and its Sonic in the PE build. SSE2, and SSE for all float and
# double arithmetic, so that every result is rounded to its type whatever x87 precision the
# calling thread has, and the volume loop can work on eight samples at a time. The front refuses
# to load on a processor without SSE2 (voxgate/win32/processor_check.h). Natively (x86-64) this
# is the baseline already.
add_library(vox_sse2 INTERFACE)
if(WIN32)
  target_compile_options(vox_sse2 INTERFACE $<$<COMPILE_LANGUAGE:C,CXX>:-msse2 -mfpmath=sse>)
endif()
