# SPDX-License-Identifier: GPL-3.0-or-later
# Each of zelvaro's libraries is declared alike: one folder, one library named for it, reached
# by its includes from the top of the tree ("melody/Compile.h") and by its alias,
# zelvaro::<name>, in the targets that link it.
#
#   zelvaro_library(<name> [INTERFACE] [SOURCES file...] [LINKS library...])
#
# LINKS are public: a library's headers name the libraries it links.
function(zelvaro_library name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "INTERFACE" "" "SOURCES;LINKS")
  if(ARG_INTERFACE)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINKS})
  else()
    add_library(${name} ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
  add_library(zelvaro::${name} ALIAS ${name})
endfunction()
