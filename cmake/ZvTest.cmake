# SPDX-License-Identifier: MIT
# zv_add_test(NAME <target> SOURCES <files...> LIBS <libs...> [MAIN <library>])
# One GoogleTest executable per area, registered with CTest test by test. MAIN
# names the library with main(): zv_testmain (Qt Gui) unless a test needs
# another, such as the widget tests' zv_widgettestmain.
function(zv_add_test)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ZT "" "NAME;MAIN" "SOURCES;LIBS" ${ARGN})
  if(NOT ZT_MAIN)
    set(ZT_MAIN zv_testmain)
  endif()
  add_executable(${ZT_NAME} ${ZT_SOURCES})
  target_link_libraries(${ZT_NAME} PRIVATE ${ZT_LIBS} ${ZT_MAIN} zv_testsupport GTest::gtest)
  gtest_discover_tests(${ZT_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 60)
endfunction()
