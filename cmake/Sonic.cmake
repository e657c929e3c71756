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

# Third-party code: built as it is, its warnings are not ours to fix.
function(_sonic_library name)
  add_library(${name} STATIC ${SONIC_SOURCE_DIR}/sonic.c)
  target_include_directories(${name} SYSTEM PUBLIC ${SONIC_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -w -O2)
endfunction()

_sonic_library(sonic)
add_library(sonic::sonic ALIAS sonic)
# The same source for SSE2, as voxgate.dll links it (vox_sse2, cmake/Sse2.cmake).
_sonic_library(sonic_sse2)
target_link_libraries(sonic_sse2 PRIVATE vox_sse2)
