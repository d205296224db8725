# One static library per layer, made of every source file under the layer's folder.
# Layers only ever link to the layers beneath them.
set(MOFAN_QT_PCH
  <QString> <QStringList> <QList> <QHash> <QMap> <QVariant> <QDir> <QFile> <QFileInfo>
  <QByteArray> <QObject> <vector> <string> <memory> <functional>)

# One precompiled header for every layer, and one for every test executable, built once each.
# Sharing it (REUSE_FROM) means no layer waits for another layer's header, and every layer compiles
# as soon as the build starts. The owners compile with the union of the Qt definitions the layers
# use, so GCC accepts the header in each of them.
set(MOFAN_PCH_DIR ${PROJECT_BINARY_DIR}/pch)
file(WRITE ${MOFAN_PCH_DIR}/pch_owner.cpp.in "// owner of the shared precompiled header\nnamespace {}\n")
configure_file(${MOFAN_PCH_DIR}/pch_owner.cpp.in ${MOFAN_PCH_DIR}/pch_owner.cpp COPYONLY)
add_library(mofan_pch STATIC ${MOFAN_PCH_DIR}/pch_owner.cpp)
target_link_libraries(mofan_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::PrintSupport)
target_compile_options(mofan_pch PRIVATE -Wall -Wextra)
target_precompile_headers(mofan_pch PRIVATE ${MOFAN_QT_PCH})
set_target_properties(mofan_pch PROPERTIES AUTOMOC OFF)

function(mofan_use_shared_pch target)
  # The Qt definitions of the header's owner, whatever Qt modules the target links itself.
  target_compile_definitions(${target} PRIVATE QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB QT_NETWORK_LIB QT_PRINTSUPPORT_LIB)
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(${target} REUSE_FROM mofan_pch)
endfunction()

# Sources under a subfolder that has a CMakeLists.txt of its own belong to that folder's target.
function(mofan_drop_nested_sources var)
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  set(kept ${${var}})
  foreach(list_file ${nested})
    get_filename_component(dir ${list_file} DIRECTORY)
    list(FILTER kept EXCLUDE REGEX "^${dir}/")
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

function(mofan_add_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX ".*\\.cpp$")
  mofan_drop_nested_sources(sources)
  if(NOT sources)
    # A layer not written yet still gives its dependants something to link.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp "// layer not written yet\nnamespace {}\n")
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra)
  mofan_use_shared_pch(${name})
endfunction()

if(MOFAN_BUILD_TESTS)
  find_package(GTest REQUIRED)
  file(WRITE ${MOFAN_PCH_DIR}/test_pch_owner.cpp.in "// owner of the tests' shared precompiled header\nnamespace {}\n")
  configure_file(${MOFAN_PCH_DIR}/test_pch_owner.cpp.in ${MOFAN_PCH_DIR}/test_pch_owner.cpp COPYONLY)
  add_library(mofan_test_pch STATIC ${MOFAN_PCH_DIR}/test_pch_owner.cpp)
  target_link_libraries(mofan_test_pch PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Network Qt6::PrintSupport GTest::gtest GTest::gmock)
  target_compile_definitions(mofan_test_pch PRIVATE QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB QT_NETWORK_LIB QT_PRINTSUPPORT_LIB)
  target_precompile_headers(mofan_test_pch PRIVATE ${MOFAN_QT_PCH} <gtest/gtest.h>)
  set_target_properties(mofan_test_pch PROPERTIES AUTOMOC OFF)
  if(NOT MOFAN_OPTIMIZE_TEST_CODE)
    target_compile_options(mofan_test_pch PRIVATE -O0)
  endif()
endif()

set(MOFAN_TESTS_PER_SHARD 60 CACHE STRING "About how many tests one test process runs")

# A test executable per layer: every *.cpp under the folder, one shared main.
function(mofan_add_layer_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  mofan_drop_nested_sources(sources)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE mofan_testsupport ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB QT_NETWORK_LIB QT_PRINTSUPPORT_LIB)
  target_precompile_headers(${name} REUSE_FROM mofan_test_pch)
  # Many tests read the shipped reference set: building a test builds it too.
  if(TARGET refdata)
    add_dependencies(${name} refdata)
  endif()
  set(test_environment "QT_QPA_PLATFORM=offscreen;MOFAN_SOURCE_DIR=${PROJECT_SOURCE_DIR};MOFAN_REFDATA_DIR=${MOFAN_REFDATA_DIR}")
  # A test process pays its executable's start-up before its first test, so the tests of an
  # executable run in a few processes (gtest's shards), not one process per test: the suite's time
  # then grows with the number of tests, not with that number times the executable's size. The shard
  # count follows the number of tests in the sources, about MOFAN_TESTS_PER_SHARD to a shard, so
  # that ctest can spread a large executable over the cores. A failing test is named in the shard's
  # output; `--gtest_brief=1` keeps that output to the failures.
  set(test_count 0)
  foreach(source ${sources})
    if(source MATCHES "\\.cpp$")
      file(STRINGS ${source} test_lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST)[ \t]*\\(")
      list(LENGTH test_lines n)
      math(EXPR test_count "${test_count} + ${n}")
    endif()
  endforeach()
  math(EXPR shards "(${test_count} + ${MOFAN_TESTS_PER_SHARD} - 1) / ${MOFAN_TESTS_PER_SHARD}")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test_name "${name}:${number}/${shards}")
    add_test(NAME ${test_name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${test_name} PROPERTIES
      ENVIRONMENT "${test_environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}"
      LABELS "${name}")
  endforeach()
  if(MOFAN_SANITIZE)
    # The loader relocates the sanitizers' per-global data at every start of a position-independent
    # executable; a fixed-address one starts in about half the time.
    target_link_options(${name} PRIVATE -no-pie)
  endif()
endfunction()
