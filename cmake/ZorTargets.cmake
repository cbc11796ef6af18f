# Helpers shared by the folder CMakeLists: every folder's sources are picked up by pattern, so a
# new unit needs no edit here.

# Headers nearly every unit includes, compiled once per target: a fresh build (CI, a new
# machine) spends most of its time parsing Qt's headers again for each file.
set(ZOR_PCH_HEADERS <QByteArray> <QString> <QStringList> <QList> <QHash> <QObject> <QPointer>
    <QWidget> <QDialog> <QLabel> <QPushButton> <QBoxLayout> <QPainter> <QFile> <QDir>
    <QFileInfo> <QTimer> <functional> <memory> <vector> <string> <algorithm> <optional>)

# Unity builds: a batch of units compiles as one, so the sanitized Debug build parses the
# precompiled header and instantiates the shared Qt/gtest templates once per batch instead of
# once per file (about a third of the compile time for the test programs).
option(ZOR_UNITY_BUILD "Compile the libraries and test programs in batches of units" ON)
set(ZOR_UNITY_BATCH 8 CACHE STRING "Units per unity batch")
function(zor_unity target)
  if(ZOR_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZOR_UNITY_BATCH})
    # A batch includes its units, so GCC takes a unit's anonymous namespace for a header's and
    # warns about every test fixture defined in one.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# Warnings for our own code only.
function(zor_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Collects the .cpp/.h files below DIR (optionally excluding some) into OUT.
function(zor_glob_sources OUT DIR)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${DIR}/*.cpp ${DIR}/*.h)
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER found EXCLUDE REGEX "${ex}")
  endforeach()
  set(${OUT} ${found} PARENT_SCOPE)
endfunction()

# A static library from the sources below the current folder; an empty folder gives an interface
# library so that targets depending on it still configure.
function(zor_static_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  set(cpp ${ARG_SOURCES})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_precompile_headers(${name} PRIVATE ${ZOR_PCH_HEADERS})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
    zor_warnings(${name})
    zor_unity(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# A module beside the programs that a program loads by name at its first use (QLibrary), so that
# a start does not load the libraries behind it.
function(zor_loaded_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  zor_warnings(${name})
endfunction()

# Register the test programs' cases with CTest one by one instead of one test per suite: slower
# (a sanitized process start per case), for `ctest -R Suite.Case`. The suite-wise default runs a
# single case with `ctest -R Suite` and `--gtest_filter`, or the program itself.
option(ZOR_CTEST_PER_CASE "Register every GoogleTest case as its own CTest test" OFF)
set(ZOR_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZorSuiteTests.cmake)

# The test programs' own code is compiled more cheaply than the program's: about half of a fresh
# test build went into it. With the sanitizers it keeps AddressSanitizer (the memory the tests
# hand the program is checked) but leaves the undefined-behaviour checks to the program's code;
# in an optimised build it is not optimised at all (under half the time -O1 took), as the
# program's speed is what that build is for.
function(zor_test_code_options target)
  if(ZOR_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=undefined)
  endif()
  target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
endfunction()

# The test programs share one precompiled header: they are compiled with the same options, and a
# header of Qt's and GoogleTest's takes a quarter of a minute to build under the sanitizers. It is
# built without Qt Test, whose macros name each program's own folder and would not match. It holds
# the printer of Qt's strings in failed assertions (tests/common/qtprint.h), so every unit has it.
function(zor_test_pch target)
  if(NOT TARGET zor_test_pch)
    add_library(zor_test_pch STATIC ${PROJECT_SOURCE_DIR}/tests/common/pch.cpp)
    target_include_directories(zor_test_pch PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(zor_test_pch PRIVATE GTest::gtest GTest::gmock Qt6::Widgets)
    target_precompile_headers(zor_test_pch PRIVATE ${ZOR_PCH_HEADERS} <gtest/gtest.h>
                              ${PROJECT_SOURCE_DIR}/tests/common/qtprint.h)
    zor_test_code_options(zor_test_pch)
    zor_warnings(zor_test_pch)
  endif()
  target_precompile_headers(${target} REUSE_FROM zor_test_pch)
endfunction()

# One GoogleTest program per source folder, registered with CTest one test per suite.
function(zor_test_program name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB_RECURSE tsrc CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER tsrc INCLUDE REGEX "\\.cpp$")
  if(NOT tsrc)
    return()
  endif()
  file(GLOB_RECURSE tall CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${tall} ${PROJECT_SOURCE_DIR}/tests/common/testmain.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gmock Qt6::Test Qt6::Widgets)
  zor_test_code_options(${name})
  zor_test_pch(${name})
  zor_warnings(${name})
  zor_unity(${name})
  set(env "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/common/lsan.supp:print_suppressions=0")
  if(ZOR_CTEST_PER_CASE)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      XML_OUTPUT_DIR ${CMAKE_CURRENT_BINARY_DIR}/gtest-reports
      PROPERTIES ENVIRONMENT "${env}"
      TIMEOUT 300)
    return()
  endif()
  # Listed when ctest starts (as gtest_discover_tests' PRE_TEST mode does), again only after the
  # program or this registration changed.
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${name})
  file(GENERATE OUTPUT ${base}_suites_include.cmake CONTENT
"set(TEST_EXECUTABLE [==[$<TARGET_FILE:${name}>]==])
set(TEST_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(TEST_ENVIRONMENT [==[${env}]==])
set(TEST_TIMEOUT 300)
set(CTEST_FILE [==[${base}_suites.cmake]==])
if(EXISTS \"\${TEST_EXECUTABLE}\")
  if(NOT EXISTS \"\${CTEST_FILE}\" OR
     NOT \"\${CTEST_FILE}\" IS_NEWER_THAN \"\${TEST_EXECUTABLE}\" OR
     NOT \"\${CTEST_FILE}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR
     NOT \"\${CTEST_FILE}\" IS_NEWER_THAN [==[${ZOR_SUITE_TESTS_SCRIPT}]==])
    include([==[${ZOR_SUITE_TESTS_SCRIPT}]==])
  endif()
  include(\"\${CTEST_FILE}\")
else()
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_suites_include.cmake)
endfunction()
