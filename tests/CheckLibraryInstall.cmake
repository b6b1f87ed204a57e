# Installs the library component of the build into a fresh folder and
# checks that every file of the source library lies, byte for byte, in
# "Library" beside where the program is installed.
#
#   cmake -DBUILD_DIR= -DSOURCE_DIR= -DPROGRAM_DIR= -DWORK_DIR= -P CheckLibraryInstall.cmake
include(${CMAKE_CURRENT_LIST_DIR}/InstallComponent.cmake)
arclume_install_component(library ${BUILD_DIR} ${WORK_DIR})
file(GLOB_RECURSE shipped RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/Designs/* ${SOURCE_DIR}/Parametric/*)
list(LENGTH shipped count)
if(count EQUAL 0)
  message(FATAL_ERROR "the library in ${SOURCE_DIR} is empty")
endif()
foreach(file IN LISTS shipped)
  set(installed ${WORK_DIR}/${PROGRAM_DIR}/Library/${file})
  if(NOT EXISTS ${installed})
    message(FATAL_ERROR "not installed: ${installed}")
  endif()
  file(SHA256 ${SOURCE_DIR}/${file} expected)
  file(SHA256 ${installed} actual)
  if(NOT expected STREQUAL actual)
    message(FATAL_ERROR "installed differently: ${installed}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "installed ${count} library files beside the program")
