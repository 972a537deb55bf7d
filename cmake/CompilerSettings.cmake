# Warnings as errors, and floating point that gives the same bits on every
# build: strict IEEE doubles in SSE2 registers, no fused multiply-add.
function(kx38_compiler_settings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX /fp:strict /utf-8 /permissive-)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
      -ffp-contract=off -fno-fast-math)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # GCC 12 reports a false -Wrestrict inside std::string's operator+ at -O2.
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86|AMD64|i.86")
      target_compile_options(${target} PRIVATE -msse2 -mfpmath=sse)
    endif()
    if(KX38_SANITIZE)
      target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
      target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
  endif()
  if(WIN32)
    target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)
  endif()
endfunction()
