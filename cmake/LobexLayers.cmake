# Include roots: a library sees the project's folders only through the roots
# of what it links, so that #include "core/PatternDocument.h" compiles for
# lobex_core and for those that link it, and fails for anyone else.
#
# A folder's root is a directory in the build tree, include/<folder> ("/"
# written "-"), that holds <folder>/ with a link to each file of the source folder (a subfolder
# that is a folder of its own, like sheet/qt under sheet, is left out; one
# that belongs to it, like core/formats, is linked whole). The top line of
# each folder's CMakeLists.txt says which folders it may use; the layer test
# (tests/layers) checks that line against the includes and the links.

# lobex_folder_includes(<target> [<folder>]): gives <target> the root of
# <folder> (by default the folder of the calling CMakeLists.txt), PUBLIC for
# a library, INTERFACE for a header-only one, PRIVATE for a program.
function(lobex_folder_includes target)
  if(ARGC GREATER 1)
    set(folder "${ARGV1}")
  else()
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  string(REPLACE "/" "-" root_name "${folder}")
  set(root "${PROJECT_BINARY_DIR}/include/${root_name}")
  set(source "${PROJECT_SOURCE_DIR}/${folder}")
  get_property(made GLOBAL PROPERTY "lobex_include_root_${folder}")
  if(NOT made)
    file(REMOVE_RECURSE "${root}")
    file(MAKE_DIRECTORY "${root}/${folder}")
    file(GLOB entries CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE "${source}" "${source}/*")
    foreach(entry IN LISTS entries)
      if(entry STREQUAL "CMakeLists.txt" OR EXISTS "${source}/${entry}/CMakeLists.txt")
        continue()
      endif()
      file(CREATE_LINK "${source}/${entry}" "${root}/${folder}/${entry}" SYMBOLIC)
    endforeach()
    set_property(GLOBAL PROPERTY "lobex_include_root_${folder}" TRUE)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  elseif(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
