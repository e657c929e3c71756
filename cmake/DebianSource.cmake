# debian_source_tarball(<package> <tarball> <sha256> <cache dir>)
# Makes <cache dir>/<tarball> a copy of Debian's source tarball of <package> whose SHA-256 is
# <sha256>: a cached copy is checked and kept; otherwise the cache is emptied and the tarball is
# fetched by package name (`apt-get source --download-only --tar-only <package>`) and checked.
# A fetch that fails or a checksum that differs stops the configuration.

function(_debian_source_matches tarball sha256 result)
  file(SHA256 ${tarball} actual)
  if(actual STREQUAL sha256)
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
    message(WARNING "${tarball} has SHA-256 ${actual}, expected ${sha256}")
  endif()
endfunction()

function(debian_source_tarball package tarball_name sha256 cache_dir)
  set(tarball ${cache_dir}/${tarball_name})
  if(EXISTS ${tarball})
    _debian_source_matches(${tarball} ${sha256} ok)
    if(ok)
      return()
    endif()
  endif()
  file(REMOVE_RECURSE ${cache_dir})
  file(MAKE_DIRECTORY ${cache_dir})
  message(STATUS "Fetching Debian's source package '${package}'")
  execute_process(
    COMMAND apt-get source --download-only --tar-only ${package}
    WORKING_DIRECTORY ${cache_dir}
    RESULT_VARIABLE fetch_rc OUTPUT_QUIET ERROR_VARIABLE fetch_err)
  if(NOT fetch_rc EQUAL 0 OR NOT EXISTS ${tarball})
    message(FATAL_ERROR "'apt-get source --download-only --tar-only ${package}' did not give "
      "${tarball_name} (is a deb-src entry configured? scripts/setup.sh adds one):\n${fetch_err}")
  endif()
  _debian_source_matches(${tarball} ${sha256} ok)
  if(NOT ok)
    message(FATAL_ERROR "Checksum mismatch, refusing to build from ${tarball}")
  endif()
endfunction()
