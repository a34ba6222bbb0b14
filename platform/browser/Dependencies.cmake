# The browser build's libraries. Emscripten's sysroot holds neither: pugixml is compiled from its
# Debian source package, nlohmann-json is Debian's header-only package. Both end as the targets
# the desktop build gets from pkg-config and CMake, so the rest of the tree names them alike.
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
