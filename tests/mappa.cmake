# Map of Italy: data, drawing, study, window tab
add_executable(quintaro_mappa_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_mappa_dati.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_mappa_disegno.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_mappa_studio.cpp
)
target_link_libraries(quintaro_mappa_tests PRIVATE quintaro_grafici_qt GTest::gtest_main)
target_compile_definitions(quintaro_mappa_tests PRIVATE QUINTARO_SORGENTI="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(quintaro_mappa_tests DISCOVERY_TIMEOUT 60)
