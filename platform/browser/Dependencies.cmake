# The browser build's libraries. Emscripten's sysroot holds none of them: pugixml, libogg and
# libvorbis are compiled from their Debian source packages, nlohmann-json is Debian's header-only
# package. They end as the targets the desktop build gets from pkg-config and CMake, so the rest
# of the tree names them alike.
set(_deps "${CMAKE_BINARY_DIR}/deps")

execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/fetch-debian-source" pugixml "${_deps}"
  RESULT_VARIABLE _fetched)
file(GLOB _pugixml_dirs LIST_DIRECTORIES true "${_deps}/pugixml-[0-9]*")
if(NOT _fetched EQUAL 0 OR NOT _pugixml_dirs)
  message(FATAL_ERROR "cannot unpack pugixml's Debian source package into ${_deps}")
endif()
list(GET _pugixml_dirs 0 _pugixml)
add_library(tavora_pugixml STATIC "${_pugixml}/src/pugixml.cpp")
target_include_directories(tavora_pugixml SYSTEM PUBLIC "${_pugixml}/src")
add_library(PkgConfig::PUGIXML INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::PUGIXML PROPERTIES INTERFACE_LINK_LIBRARIES tavora_pugixml)

# Recorded voices are encoded and decoded in the wasm (Safari's Web Audio cannot decode Ogg).
foreach(_package libogg libvorbis)
  execute_process(COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/fetch-debian-source" ${_package}
    "${_deps}" RESULT_VARIABLE _fetched)
  file(GLOB _dirs LIST_DIRECTORIES true "${_deps}/${_package}-[0-9]*")
  if(NOT _fetched EQUAL 0 OR NOT _dirs)
    message(FATAL_ERROR "cannot unpack ${_package}'s Debian source package into ${_deps}")
  endif()
  list(GET _dirs 0 _${_package})
endforeach()
# The one header its own build would write: the sizes of its integer types.
set(INCLUDE_INTTYPES_H 1)
set(INCLUDE_STDINT_H 1)
set(INCLUDE_SYS_TYPES_H 1)
foreach(_bits 16 32 64)
  set(SIZE${_bits} int${_bits}_t)
  set(USIZE${_bits} uint${_bits}_t)
endforeach()
configure_file("${_libogg}/include/ogg/config_types.h.in" "${_deps}/ogg-include/ogg/config_types.h" @ONLY)
add_library(tavora_ogg STATIC "${_libogg}/src/bitwise.c" "${_libogg}/src/framing.c")
target_include_directories(tavora_ogg SYSTEM PUBLIC "${_libogg}/include" "${_deps}/ogg-include")
set(_vorbis_sources analysis bitrate block codebook envelope floor0 floor1 info lookup lpc lsp
  mapping0 mdct psy registry res0 sharedbook smallft synthesis vorbisenc vorbisfile window)
list(TRANSFORM _vorbis_sources PREPEND "${_libvorbis}/lib/")
list(TRANSFORM _vorbis_sources APPEND ".c")
add_library(tavora_vorbis STATIC ${_vorbis_sources})
target_include_directories(tavora_vorbis SYSTEM PUBLIC "${_libvorbis}/include"
  PRIVATE "${_libvorbis}/lib")
target_compile_options(tavora_vorbis PRIVATE -w)  # their code, their warnings
target_link_libraries(tavora_vorbis PUBLIC tavora_ogg)
add_library(PkgConfig::VORBISENC INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::VORBISENC PROPERTIES INTERFACE_LINK_LIBRARIES tavora_vorbis)

# Only the library's own folder goes on the include path, never the whole of /usr/include.
find_path(TAVORA_NLOHMANN_JSON nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY "${_deps}/include")
file(CREATE_LINK "${TAVORA_NLOHMANN_JSON}/nlohmann" "${_deps}/include/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_deps}/include")

# What emscripten's libc++ lacks, found before anything else includes the standard library.
add_compile_options("SHELL:-include ${CMAKE_CURRENT_LIST_DIR}/compat/LibraryGaps.h")
