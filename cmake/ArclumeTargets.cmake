# Shared target helpers: every library, test suite and benchmark is declared
# through these so that warnings, sanitizers and the layer rules stay uniform.

function(arclume_apply_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12's optimiser reports impossible overlaps inside std::string's own
    # copies (-Wrestrict); the warning says nothing about our code.
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(ARCLUME_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(ARCLUME_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# arclume_add_library(name SOURCES ... [DEPS ...])
# One static library per top-level folder; headers are included as "folder/File.h".
function(arclume_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  arclume_apply_flags(${name})
endfunction()

# arclume_add_test_suite(name SOURCES ... DEPS ...)
# One GoogleTest executable per library, registered with CTest test by test.
function(arclume_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} arclume_test_support GTest::gtest GTest::gmock)
  arclume_apply_flags(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "ARCLUME_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data")
endfunction()

function(arclume_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  arclume_apply_flags(${name})
endfunction()

# The geometry, model and engine libraries must never reach Qt: fail the
# configure step if any of their link dependencies, direct or indirect, is Qt.
function(_arclume_collect_links target out)
  set(seen ${${out}})
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    return()
  endif()
  foreach(lib IN LISTS links)
    if(lib IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${lib})
    if(TARGET ${lib})
      _arclume_collect_links(${lib} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(arclume_check_no_qt)
  foreach(target IN LISTS ARGN)
    set(all "")
    _arclume_collect_links(${target} all)
    foreach(lib IN LISTS all)
      if(lib MATCHES "^Qt[0-9]*::" OR lib MATCHES "Qt[0-9]")
        message(FATAL_ERROR "${target} must not depend on Qt, but links ${lib}")
      endif()
    endforeach()
  endforeach()
endfunction()
