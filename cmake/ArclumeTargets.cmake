# Shared target helpers: every library, test suite and benchmark is declared
# through these so that warnings, sanitizers and the layer rules stay uniform.

# arclume_layer(name [QT_FREE | MOSTLY_QT_FREE] [USES library ...])
# Declares a library of the layer table: appends it to ARCLUME_LAYERS (and
# ARCLUME_QT_FREE or ARCLUME_MOSTLY_QT_FREE), and sets ARCLUME_USES_<name>
# (what it uses directly) and ARCLUME_REACHES_<name> (all it may include).
macro(arclume_layer name)
  cmake_parse_arguments(_LAYER "QT_FREE;MOSTLY_QT_FREE" "" "USES" ${ARGN})
  set(ARCLUME_USES_${name} ${_LAYER_USES})
  set(ARCLUME_REACHES_${name} "")
  foreach(_used IN LISTS _LAYER_USES)
    if(NOT _used IN_LIST ARCLUME_LAYERS)
      message(FATAL_ERROR "${name} uses ${_used}, which is not declared before it")
    endif()
    if(_LAYER_QT_FREE AND NOT _used IN_LIST ARCLUME_QT_FREE)
      message(FATAL_ERROR "${name} is Qt-free but uses ${_used}, which is not")
    endif()
    list(APPEND ARCLUME_REACHES_${name} ${_used} ${ARCLUME_REACHES_${_used}})
  endforeach()
  list(REMOVE_DUPLICATES ARCLUME_REACHES_${name})
  list(APPEND ARCLUME_LAYERS ${name})
  if(_LAYER_QT_FREE)
    list(APPEND ARCLUME_QT_FREE ${name})
  elseif(_LAYER_MOSTLY_QT_FREE)
    list(APPEND ARCLUME_MOSTLY_QT_FREE ${name})
  endif()
endmacro()
set(ARCLUME_LAYERS "")
set(ARCLUME_QT_FREE "")
set(ARCLUME_MOSTLY_QT_FREE "")

# The layer rule, stated once: each library (one per folder) and the
# libraries whose headers it includes directly. An object of a library may
# include headers of its own folder and of every library reachable through
# these lines, nothing else (LayerRules.IncludesFollowTheLayers reads the
# compiler's recorded header dependencies). A library is declared after
# everything it uses, so the lines are also the build's order; the libraries
# link what they use. QT_FREE libraries never include a Qt header nor link
# Qt; in a MOSTLY_QT_FREE one only ARCLUME_WINDOWED_FILES may.
#
# Two columns stand on foundation and drawing: the headless core (model,
# engine, dxf, shapes) and the windows (platform, ui, commands, views); they
# meet in shell. commands and views still reach into the core today: the
# design managers, selections, snaps and moves of commands/ include model's
# part and design headers, commands/managers/KelDesignManager.h includes
# engine/KelDesignEntitySource.h, and views' design panels include model's.
arclume_layer(foundation QT_FREE)
arclume_layer(drawing    QT_FREE USES foundation)
arclume_layer(model      QT_FREE USES drawing foundation)
arclume_layer(engine     QT_FREE USES model drawing foundation)
arclume_layer(dxf        QT_FREE USES engine model drawing foundation)
arclume_layer(shapes     QT_FREE USES dxf engine model drawing foundation)
arclume_layer(platform   USES drawing foundation)
arclume_layer(ui         USES platform drawing foundation)
arclume_layer(commands   MOSTLY_QT_FREE USES ui platform engine model drawing foundation)
arclume_layer(views      USES commands ui platform model drawing foundation)
arclume_layer(shell      USES views commands ui platform engine model drawing foundation)
arclume_layer(patterns   USES shell views commands ui platform engine model foundation)
arclume_layer(duct       USES shell patterns views commands ui platform shapes engine model drawing foundation)
arclume_layer(special    USES duct shell patterns views commands ui platform shapes dxf engine model drawing foundation)
# Libraries that link Qt for a few windowed files only: the objects of every
# other file include no Qt header. The windowed files (by stem) compile on
# their own, so that each is an object of its own to check.
set(ARCLUME_WINDOWED_FILES KelOperations KelHelpDebug KelCommandForm KelMessengerOperationPanel KelSelectObjectsForm KelSpinForm
    KelPointSelectControls KelSnapControls KelSnapSelectControls KelPointDialogs KelPartDesignDialogs
    KelRotateDesignForm KelPartMovePointDialogs KelPartOffsetDialogs KelActivePointsDialogs
    KelProgramLauncherDialogs)

# Unity builds put the files of a target into one translation unit per batch,
# where the anonymous namespaces of all of them are one. These files define
# file-level helpers under names that other files of their target use too
# (State(), Settings(), P(), pi, Listener...), derive test classes outside
# the anonymous namespace from fixtures inside it, or check the compiler's
# spelling of a class name of their own, so they compile on their own.
# A new file gives its file-level helpers names of their own, or joins the
# list; a test file puts everything after its includes in
# `namespace arc_test_<file name> { namespace { ... } }`.
set(ARCLUME_UNITY_SKIP
    Kel3DLineModifier Kel3DNodeLineModifier KelGlobals KelPanelRepainter KelProperty KelStartup
    KelText KelTextLayer KelTranscript KelTranslationManager KelUnitModule KelVertexPolygon
    KelViewManager KelViewSettings KestConduit KestConduitPieces KestCriterionReport
    KestCriterionSet KestLink KestMatchChoices KestPart KestPartWalk KestSectionTexts
    Kel3DLineModifierTest Kel3DNodeLineModifierTest KelBaseObjectTest KestConduitSurfaceTest
    KestConduitTest LanguageFileTest MessageDialogTest MessengerFormTest PartNodeLineModifierTest
    TranslationStartupTest)

if(ARCLUME_SANITIZE AND ARCLUME_TSAN)
  message(FATAL_ERROR "ARCLUME_SANITIZE and ARCLUME_TSAN exclude each other: configure a separate build folder for each")
endif()

function(arclume_apply_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12's optimiser reports impossible overlaps, bounds and sizes inside
    # std::string's own copies (-Wrestrict; -Warray-bounds and
    # -Wstringop-overflow in optimised builds); the warnings say nothing
    # about our code, and the sanitizer builds check the bounds as the
    # tests run.
    target_compile_options(${target} PRIVATE -Wno-restrict $<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds>
                           $<$<NOT:$<CONFIG:Debug>>:-Wno-stringop-overflow>)
  endif()
  if(ARCLUME_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(ARCLUME_SANITIZE OR ARCLUME_TSAN)
    # Line tables are all a sanitizer's report needs, at a tenth less
    # compile time than full debug information.
    target_compile_options(${target} PRIVATE -g1)
  endif()
  if(ARCLUME_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(ARCLUME_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=thread)
  endif()
  if(ARCLUME_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARCLUME_UNITY_BATCH})
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      get_filename_component(stem ${source} NAME_WE)
      if(stem IN_LIST ARCLUME_UNITY_SKIP OR stem IN_LIST ARCLUME_WINDOWED_FILES)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
endfunction()

# arclume_add_library(name SOURCES ... [DEPS ...])
# One static library per top-level folder; headers are included as "folder/File.h".
# It links the libraries the layer table says it uses; DEPS adds outside
# libraries only (Qt's).
function(arclume_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT name IN_LIST ARCLUME_LAYERS)
    message(FATAL_ERROR "${name} is not in the layer table (cmake/ArclumeTargets.cmake)")
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    if(dep IN_LIST ARCLUME_LAYERS)
      message(FATAL_ERROR "${name} names ${dep} in DEPS: declare it in the layer table instead")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARCLUME_USES_${name}} ${ARG_DEPS})
  arclume_apply_flags(${name})
endfunction()

# arclume_add_test_suite(name SOURCES ... DEPS ... [SET_ENVIRONMENT NAME=value]
#                        [LAUNCHER command ...] [SINGLE_PROCESS])
# One GoogleTest executable per library, run by CTest in ARCLUME_TEST_SHARDS shards.
# SET_ENVIRONMENT sets one more variable for every test of the suite.
# LAUNCHER runs the suite through a command (a display server, for one);
# SINGLE_PROCESS registers the whole suite as one test.
function(arclume_add_test_suite name)
  cmake_parse_arguments(ARG "SINGLE_PROCESS" "SET_ENVIRONMENT" "SOURCES;DEPS;LAUNCHER" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} arclume_test_support GTest::gtest GTest::gmock)
  arclume_apply_flags(${name})
  # The suite's fixtures, found wherever the executable is run from.
  target_compile_definitions(${name} PRIVATE ARCLUME_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  if(ARCLUME_PCH)
    # A precompiled header serves only objects compiled as it was, and Qt
    # compiles position-independent code: every suite compiles so, and the
    # one header built with the test support serves them all.
    target_compile_options(${name} PRIVATE -fPIC)
    target_precompile_headers(${name} REUSE_FROM arclume_test_support)
  endif()
  set(modification "")
  if(ARG_SET_ENVIRONMENT)
    string(REPLACE "=" "=set:" modification "${ARG_SET_ENVIRONMENT}")
  endif()
  if(ARG_SINGLE_PROCESS)
    add_test(NAME ${name} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${name}> --gtest_brief=1)
    if(modification)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT_MODIFICATION "${modification}")
    endif()
  elseif(ARCLUME_TEST_SHARDS GREATER 0)
    # A few processes per suite: starting one per test costs more than the tests.
    math(EXPR last "${ARCLUME_TEST_SHARDS} - 1")
    foreach(shard RANGE ${last})
      add_test(NAME ${name}.shard${shard} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${name}> --gtest_brief=1)
      set_tests_properties(${name}.shard${shard} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARCLUME_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
      if(modification)
        set_tests_properties(${name}.shard${shard} PROPERTIES ENVIRONMENT_MODIFICATION "${modification}")
      endif()
    endforeach()
  elseif(modification)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES ENVIRONMENT_MODIFICATION "${modification}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120)
  endif()
endfunction()

function(arclume_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  arclume_apply_flags(${name})
endfunction()

# The Qt-free libraries (ARCLUME_QT_FREE) must never reach Qt: fail the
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

# arclume_add_fuzz_target(name SOURCES ... DEPS ... [INCLUDES ...])
# A fuzz target: in the fuzzing build (ARCLUME_FUZZ) linked with libFuzzer;
# in any other build the same sources with a main that replays the files it
# is named (tests/common/FuzzReplayMain.cpp), compiled as the project's
# code is, warnings as errors included. Every target joins
# arclume_fuzz_targets.
function(arclume_add_fuzz_target name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;INCLUDES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  if(ARCLUME_FUZZ)
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/common/FuzzReplayMain.cpp)
    arclume_apply_flags(${name})
    # A target is a few files: one unity batch would only join their
    # file-level names.
    set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  endif()
  if(NOT TARGET arclume_fuzz_targets)
    add_custom_target(arclume_fuzz_targets)
  endif()
  add_dependencies(arclume_fuzz_targets ${name})
endfunction()
