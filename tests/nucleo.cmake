# The tests of the core alone (no Qt, no programs): what the Windows build runs under Wine
# before a Qt for Windows exists. One test program per group, run whole.
if(CMAKE_CROSSCOMPILING AND WIN32)
  # Under Wine the sources' Unix folder is seen through drive Z:.
  set(QUINTARO_SORGENTI_TEST "Z:${CMAKE_SOURCE_DIR}")
else()
  set(QUINTARO_SORGENTI_TEST "${CMAKE_SOURCE_DIR}")
endif()

function(quintaro_test_nucleo nome)
  add_executable(${nome} ${ARGN})
  target_link_libraries(${nome} PRIVATE quintaro_core GTest::gtest_main)
  target_compile_definitions(${nome} PRIVATE QUINTARO_SORGENTI="${QUINTARO_SORGENTI_TEST}")
  add_test(NAME ${nome} COMMAND ${nome})
  set_tests_properties(${nome} PROPERTIES TIMEOUT 1800)
endfunction()

# The examples' reports and every output kind against the Linux fingerprints.
quintaro_test_nucleo(quintaro_riferimenti_tests ${CMAKE_CURRENT_LIST_DIR}/test_riferimenti.cpp)
quintaro_test_nucleo(quintaro_progetto_tests ${CMAKE_CURRENT_LIST_DIR}/test_progetto.cpp)
if(WIN32)
  # The data folder's files on the Win32 calls.
  quintaro_test_nucleo(quintaro_sistema_win_tests ${CMAKE_CURRENT_LIST_DIR}/test_sistema_win.cpp)
endif()
