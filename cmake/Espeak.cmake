# eSpeak 1.48, compiled from Debian's source package 'espeak' (fetched and checked by
# cmake/DebianSource.cmake, cached under the build tree), for the real-engine fixture in engine/.
#   ESPEAK_SOURCE_DIR: the unpacked sources; ESPEAK_DATA_DIR: the package's prebuilt espeak-data
#   (phontab, phonindex, phondata, intonations, voices/, the *_dict dictionaries), the same files
#   as Debian's binary package espeak-data installs; ESPEAK_LICENSE: its licence (GPL-3.0+).
#   espeak_synth: static library of the synthesizer alone (no audio output, no MBROLA); its
#   character functions come from the header passed as its one argument, forced onto every source.
set(ESPEAK_TARBALL_NAME espeak_1.48.15+dfsg.orig.tar.gz)
set(ESPEAK_TARBALL_SHA256 27b2b012b955e9fcb3edd3b3127ec0f0564a0a62cff64446a52d2c572c59be67)
set(ESPEAK_CACHE_DIR ${CMAKE_BINARY_DIR}/_deps/espeak)
set(ESPEAK_TARBALL ${ESPEAK_CACHE_DIR}/${ESPEAK_TARBALL_NAME})
set(ESPEAK_SOURCE_DIR ${ESPEAK_CACHE_DIR}/espeak-1.48.15+dfsg)
set(ESPEAK_DATA_DIR ${ESPEAK_SOURCE_DIR}/espeak-data)
set(ESPEAK_LICENSE ${ESPEAK_SOURCE_DIR}/License.txt)

include(DebianSource)
debian_source_tarball(espeak ${ESPEAK_TARBALL_NAME} ${ESPEAK_TARBALL_SHA256} ${ESPEAK_CACHE_DIR})
if(NOT EXISTS ${ESPEAK_DATA_DIR}/phontab)
  file(ARCHIVE_EXTRACT INPUT ${ESPEAK_TARBALL} DESTINATION ${ESPEAK_CACHE_DIR}
    PATTERNS espeak-1.48.15+dfsg/src espeak-1.48.15+dfsg/espeak-data espeak-1.48.15+dfsg/License.txt)
endif()

# The synthesizer's sources; the rest of src/ is its programs, audio output, MBROLA bridge and
# asynchronous mode, none of which the engine uses.
set(ESPEAK_SYNTH_SOURCES compiledict dictionary intonation klatt numbers phonemelist readclause
  setlengths sonic speak_lib synth_mbrola synthdata synthesize tr_languages translate voices wavegen)
list(TRANSFORM ESPEAK_SYNTH_SOURCES PREPEND ${ESPEAK_SOURCE_DIR}/src/)
list(TRANSFORM ESPEAK_SYNTH_SOURCES APPEND .cpp)

# Third-party code, built as Debian ships it; its warnings are not ours to fix.
#   -Wno-narrowing: two char initialisers above 127 are errors in C++11 and later.
#   -U__WIN32__: else speak_lib.h marks every function for export from the engine.
#   Neither LIBRARY (asynchronous mode, threads) nor PLATFORM_WINDOWS (registry, SAPI paths).
function(espeak_synth_library)
  add_library(espeak_synth STATIC ${ESPEAK_SYNTH_SOURCES})
  target_include_directories(espeak_synth SYSTEM PUBLIC ${ESPEAK_SOURCE_DIR}/src)
  target_compile_options(espeak_synth PRIVATE -w -O2 -Wno-narrowing -U__WIN32__)
  foreach(forced_header IN LISTS ARGN)
    target_compile_options(espeak_synth PRIVATE "SHELL:-include ${forced_header}")
  endforeach()
  target_link_libraries(espeak_synth PRIVATE vox_sse2)
endfunction()
