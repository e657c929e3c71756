# Target sonic::sonic, the time-scale library.
# Native: Debian's libsonic-dev. PE build: compiled from Debian's source package, fetched by
# package name with apt-get and checked against a pinned checksum (cmake/DebianSource.cmake);
# cached under the build tree.

if(NOT WIN32)
  find_path(SONIC_INCLUDE_DIR sonic.h REQUIRED)
  find_library(SONIC_LIBRARY sonic REQUIRED)
  add_library(sonic::sonic UNKNOWN IMPORTED)
  set_target_properties(sonic::sonic PROPERTIES
    IMPORTED_LOCATION ${SONIC_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${SONIC_INCLUDE_DIR})
  return()
endif()

set(SONIC_TARBALL_NAME sonic_0.2.0.orig.tar.gz)
set(SONIC_TARBALL_SHA256 c7827ce576838467590ffa1f935fbe1049e896dfed6c515cf569ad3779c24085)
set(SONIC_CACHE_DIR ${CMAKE_BINARY_DIR}/_deps/sonic)
set(SONIC_TARBALL ${SONIC_CACHE_DIR}/${SONIC_TARBALL_NAME})
set(SONIC_SOURCE_DIR ${SONIC_CACHE_DIR}/sonic-release-0.2.0)

include(DebianSource)
debian_source_tarball(sonic ${SONIC_TARBALL_NAME} ${SONIC_TARBALL_SHA256} ${SONIC_CACHE_DIR})
if(NOT EXISTS ${SONIC_SOURCE_DIR}/sonic.c)
  file(ARCHIVE_EXTRACT INPUT ${SONIC_TARBALL} DESTINATION ${SONIC_CACHE_DIR}
    PATTERNS sonic-release-0.2.0/sonic.c sonic-release-0.2.0/sonic.h sonic-release-0.2.0/COPYING)
endif()

# Third-party code: built as it is, its warnings are not ours to fix. The flags after the name
# choose the optimisation; none of them may change a result: floating-point contraction stays
# off (it would fuse a multiply and an add into one rounding where the processor has FMA).
function(_sonic_library name)
  add_library(${name} STATIC ${SONIC_SOURCE_DIR}/sonic.c)
  target_include_directories(${name} SYSTEM PUBLIC ${SONIC_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -w ${ARGN} -ffp-contract=off)
endfunction()

_sonic_library(sonic -O2)
add_library(sonic::sonic ALIAS sonic)
# The same source for SSE2, as voxgate.dll links it (vox_sse2, cmake/Sse2.cmake). -O3 vectorizes
# the pitch search (sums of absolute differences, integer loops) and the buffer copies with SSE2:
# several times faster than -O2, the same bytes (a test compares the two builds; the benchmark
# times them).
_sonic_library(sonic_sse2 -O3)
target_link_libraries(sonic_sse2 PRIVATE vox_sse2)
# The SSE2 build at -O2, for that comparison only: never linked into what ships.
_sonic_library(sonic_sse2_o2 -O2)
target_link_libraries(sonic_sse2_o2 PRIVATE vox_sse2)
