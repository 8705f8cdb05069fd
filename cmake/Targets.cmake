# One library a source folder and one test program a test folder.

# Adds every folder directly below `parent` that has a CMakeLists.txt.
function(craterwind_add_folders parent)
  file(GLOB lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${parent}/*/CMakeLists.txt)
  foreach(list IN LISTS lists)
    get_filename_component(folder ${list} DIRECTORY)
    add_subdirectory(${folder})
  endforeach()
endfunction()

# craterwind_library(NAME [USES lib...] [HIDES lib...])
# All sources below this folder but the `*_main.cpp`. USES shows in its headers, HIDES does not.
function(craterwind_library name)
  cmake_parse_arguments(arg "" "" "USES;HIDES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  list(FILTER sources EXCLUDE REGEX "_main\\.cpp$")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_USES} PRIVATE ${arg_HIDES})
endfunction()

# craterwind_test(NAME [USES lib...]) makes the program NAME_test from this folder.
function(craterwind_test name)
  cmake_parse_arguments(arg "" "" "USES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
  add_executable(${name}_test ${sources})
  # The time of a test goes into the libraries; optimising the test itself only slows the build.
  target_compile_options(${name}_test PRIVATE -O0)
  target_include_directories(${name}_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_test PRIVATE ${arg_USES} GTest::gmock GTest::gtest_main)
  set(environment "")
  if(CRATERWIND_SANITIZE)
    # With Mesa's rasteriser threads alive at exit, the leak check's scan of the thread-local
    # blocks that it watched being made can fault, after a test that passed, as the program's
    # memory happens to lie (a longer command line is enough). Those blocks are not watched.
    set(environment ENVIRONMENT ASAN_OPTIONS=intercept_tls_get_addr=0)
  endif()
  gtest_discover_tests(${name}_test TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST
                       DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 900 ${environment})
endfunction()
