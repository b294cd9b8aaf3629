# korva_library(<name> [QT] DEPENDS <libs...>)
# One static library per folder, named korva_<name>, made of every .cpp in the folder
# and its subfolders, except subfolders with a CMakeLists.txt of their own (they are
# libraries of their own, such as a Qt layer beside a Qt-free core).
function(korva_library name)
  cmake_parse_arguments(ARG "QT" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list ${own_lists})
    get_filename_component(subfolder ${list} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${subfolder}/")
  endforeach()
  add_library(korva_${name} STATIC ${sources})
  target_include_directories(korva_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(korva_${name} PUBLIC ${ARG_DEPENDS})
  if(ARG_QT)
    set_target_properties(korva_${name} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# korva_tests(<label> [QT_FREE] LIBS <libs...> [QT_LIBS <libs...>])
# One test program per tests/<label>/*_test.cpp; every gtest case becomes a ctest
# test carrying the folder's label, so `ctest -L <label>` runs one subsystem.
# The main is picked by the file's name: in a QT_FREE folder only the programs
# named *_picture_test or *_screenshot_test (which paint through the Qt canvas)
# get the Qt main and the Qt layer; the others get gtest's own main, link no Qt
# library, and are listed in <build>/qt_free_tests.txt for the ldd check of CI.
# Outside QT_FREE folders every program gets the Qt main. QT_LIBS are linked to
# the programs with the Qt main only.
function(korva_tests label)
  cmake_parse_arguments(ARG "QT_FREE" "" "LIBS;QT_LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(src ${test_sources})
    get_filename_component(name ${src} NAME_WE)
    set(target ${label}_${name})
    add_executable(${target} ${src})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} korva_testsupport GTest::gmock)
    if(ARG_QT_FREE AND NOT name MATCHES "_(picture|screenshot)_test$")
      target_link_libraries(${target} PRIVATE GTest::gtest_main)
      set_property(GLOBAL APPEND PROPERTY KORVA_QT_FREE_TESTS $<TARGET_FILE:${target}>)
    else()
      target_link_libraries(${target} PRIVATE ${ARG_QT_LIBS} korva_qt_test_main)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
    endif()
    # Fixture and output folders are compiled in, so a test program finds them
    # however it is started (ctest, a debugger, by hand).
    target_compile_definitions(${target} PRIVATE
      KORVA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
      KORVA_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
    # Screenshot tests open real windows: under Xvfb they run on the X platform,
    # without a display the test main falls back to offscreen and they skip.
    set(platform_env "")
    if(name MATCHES "_screenshot_test$")
      set(platform_env ENVIRONMENT "QT_QPA_PLATFORM=xcb")
    endif()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      NO_PRETTY_VALUES NO_PRETTY_TYPES
      PROPERTIES LABELS ${label} ${platform_env}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endforeach()
endfunction()

# korva_benchmark(<topic> <sources...> LIBS <libs...>) -> target bench_<topic>
function(korva_benchmark topic)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(bench_${topic} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(bench_${topic} PRIVATE ${ARG_LIBS} benchmark::benchmark)
endfunction()
