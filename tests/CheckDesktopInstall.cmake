# Installs the desktop component of the build into a fresh folder and checks
# that the desktop's menu can offer the program: the entry names the
# installed program and the icon, the icon lies in the hicolor theme in the
# folder of its size, and the entry passes desktop-file-validate when that
# is installed.
#
#   cmake -DBUILD_DIR= -DSOURCE_DIR= -DPROGRAM_DIR= -DDATA_DIR= -DWORK_DIR= [-DVALIDATE=] -P CheckDesktopInstall.cmake
include(${CMAKE_CURRENT_LIST_DIR}/InstallComponent.cmake)
arclume_install_component(desktop ${BUILD_DIR} ${WORK_DIR})
set(entry ${WORK_DIR}/${DATA_DIR}/applications/arclume-pro.desktop)
if(NOT EXISTS ${entry})
  message(FATAL_ERROR "not installed: ${entry}")
endif()
file(STRINGS ${entry} exec REGEX "^Exec=")
file(STRINGS ${entry} icon REGEX "^Icon=")
# The program installed in PROGRAM_DIR is the one the entry starts.
if(NOT exec MATCHES "^Exec=ArclumePro( |$)")
  message(FATAL_ERROR "the entry starts another program: ${exec}")
endif()
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
set(picture ${WORK_DIR}/${DATA_DIR}/icons/hicolor/256x256/apps/${icon}.png)
if(NOT EXISTS ${picture})
  message(FATAL_ERROR "the entry's icon is not installed: ${picture}")
endif()
file(SHA256 ${SOURCE_DIR}/shell/pictures/icon.png expected)
file(SHA256 ${picture} actual)
if(NOT expected STREQUAL actual)
  message(FATAL_ERROR "icon installed differently: ${picture}")
endif()
# A PNG's header gives its width and height at bytes 16 to 23: 256 each.
file(READ ${picture} size OFFSET 16 LIMIT 8 HEX)
if(NOT size STREQUAL "0000010000000100")
  message(FATAL_ERROR "the icon is not 256 x 256 (${size}): the theme folder names its size")
endif()
if(VALIDATE)
  execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT result EQUAL 0 OR NOT said STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate: ${said}")
  endif()
  message(STATUS "desktop-file-validate: clean")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "installed the desktop entry and its icon")
