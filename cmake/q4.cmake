# q4_module(name DEPS ... [EXCLUDE ...]): the library q4_<name> from every .cpp file of the
# current source folder but those EXCLUDE names.
function(q4_module name)
  cmake_parse_arguments(M "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(M_EXCLUDE)
    list(REMOVE_ITEM srcs ${M_EXCLUDE})
  endif()
  if(srcs)
    add_library(q4_${name} STATIC ${srcs})
    target_include_directories(q4_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(q4_${name} PUBLIC ${M_DEPS})
  else()
    add_library(q4_${name} INTERFACE)
    target_include_directories(q4_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(q4_${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# q4_tests(name DEPS ...): the test program test_<name> from every .cpp file of tests/<name>/,
# registered with CTest test by test.
function(q4_tests name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} q4_test_support GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    Q4_BIN_DIR="${Q4_BIN_DIR}" Q4_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The environment every test runs in, set through a launcher because a test property cannot
  # carry a list of variables through test discovery.
  set_target_properties(test_${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "env;Q4_HOME=${CMAKE_BINARY_DIR}/testhome;QT_QPA_PLATFORM=offscreen")
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST)
endfunction()
