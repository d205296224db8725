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

function(mofan_add_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER sources INCLUDE REGEX ".*\\.cpp$")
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
endif()

# A test executable per layer: every *.cpp under the folder, one shared main.
function(mofan_add_layer_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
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
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS
    PROPERTIES ENVIRONMENT "${test_environment}")
  # gtest_discover_tests passes a list-valued property on as separate words, so only the first
  # variable above reaches the tests; set the whole environment once the tests are discovered.
  set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
  file(WRITE ${environment_file}
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${test_environment}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()
