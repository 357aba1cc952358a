# add_folders_with_lists(): adds every folder of the current source directory
# that holds a CMakeLists.txt, so a new benchmark or fuzz target needs no
# registration beyond its own folder.
macro(add_folders_with_lists)
  file(GLOB _folder_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(_list_file IN LISTS _folder_lists)
    get_filename_component(_folder ${_list_file} DIRECTORY)
    add_subdirectory(${_folder})
  endforeach()
endmacro()
