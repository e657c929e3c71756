# LLVM's tools of the release's default version. Debian keeps all of them in that version's own
# folder (/usr/lib/llvm-N/bin) and only some under plain names in /usr/bin, with N changing from
# one release to the next: so look where llvm-config says first, then under the plain names.
find_program(VOX_LLVM_CONFIG NAMES llvm-config)
if(VOX_LLVM_CONFIG AND NOT DEFINED VOX_LLVM_BINDIR)
  execute_process(COMMAND ${VOX_LLVM_CONFIG} --bindir OUTPUT_VARIABLE bindir
    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(result EQUAL 0 AND IS_DIRECTORY "${bindir}")
    set(VOX_LLVM_BINDIR "${bindir}" CACHE PATH "Where the default LLVM version keeps its tools")
  endif()
endif()

# vox_find_llvm_tool(<variable> <name> [REQUIRED])
function(vox_find_llvm_tool var name)
  find_program(${var} NAMES ${name} HINTS ${VOX_LLVM_BINDIR} NO_CMAKE_FIND_ROOT_PATH ${ARGN})
endfunction()
