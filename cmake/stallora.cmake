# Small helpers shared by the folders' CMakeLists.

# stallora_glob(VAR dir...): every .cpp below the given folders (new files are picked up on build).
function(stallora_glob var)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()
