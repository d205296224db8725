# One static library per layer, made of every source file under the layer's folder.
# Layers only ever link to the layers beneath them.
set(MOFAN_QT_PCH
  <QString> <QStringList> <QList> <QHash> <QMap> <QVariant> <QDir> <QFile> <QFileInfo>
  <QByteArray> <QObject> <vector> <string> <memory> <functional>)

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
  target_precompile_headers(${name} PRIVATE ${MOFAN_QT_PCH})
endfunction()

# A test executable per layer: every *.cpp under the folder, one shared main.
function(mofan_add_layer_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE mofan_testsupport ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_precompile_headers(${name} PRIVATE ${MOFAN_QT_PCH} <gtest/gtest.h>)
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
