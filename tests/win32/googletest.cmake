# GoogleTest for the cross build, compiled from Debian's sources (package googletest): the
# system's libgtest is a Linux library. Gives the same targets as find_package(GTest).
set(VESK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the Windows build")
if(NOT EXISTS ${VESK_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found at ${VESK_GOOGLETEST_SOURCE} (install the googletest package)")
endif()
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Win32 threads inside GoogleTest; the winpthreads of the posix toolchain is not needed there.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${VESK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(lib gtest gtest_main gmock gmock_main)
  target_compile_options(${lib} PRIVATE -w)  # not our code: its warnings are not ours to fix
  if(NOT TARGET GTest::${lib})
    add_library(GTest::${lib} ALIAS ${lib})
  endif()
endforeach()

# Test lists are read when ctest runs (through Wine, the cross-compiling emulator), not at build
# time, so building needs no Wine prefix.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
