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

# The calculations, readers and report of the core: the Linux group's files but the
# materials' (its read-only cases stand on Linux capabilities).
quintaro_test_nucleo(quintaro_nucleo_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_comune.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_pompa_calore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_parete.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_clima.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_archivio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_tabulato.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_stagione.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_robustezza.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_caratteristiche.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_modello_nodi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_manuale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_studi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_convergenza_dt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_copia_pareti.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_sintesi.cpp
)
