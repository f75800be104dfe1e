# SPDX-License-Identifier: MIT
# The hardening that distributions build their packages with: fortified C
# library calls, stack protection, position-independent executables, and
# relocations made read-only and all bound at start. Not for the sanitizer
# and fuzzing builds, which instrument the same calls their own way.
option(ZV_HARDENING "Build with the usual hardening flags" ON)
if(NOT ZV_HARDENING OR MSVC OR ZV_SANITIZE OR ZV_TSAN OR ZV_FUZZ)
  return()
endif()
include(CheckPIESupported)
include(CheckCXXCompilerFlag)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# Fortifying needs the optimiser: a Debug build would only warn about it.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "ZV_HAS${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    add_compile_options(${flag})
  endif()
endforeach()
if(NOT APPLE AND NOT WIN32)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
