# zv_add_test(NAME <target> SOURCES <files...> LIBS <libs...>)
# One GoogleTest executable per area, registered with CTest test by test.
function(zv_add_test)
  if(NOT ZV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ZT "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ZT_NAME} ${ZT_SOURCES})
  target_link_libraries(${ZT_NAME} PRIVATE ${ZT_LIBS} zv_testsupport GTest::gtest)
  gtest_discover_tests(${ZT_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 60)
endfunction()
