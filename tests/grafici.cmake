# Charts: plotting layer, axis layout, result charts, chart files
add_executable(quintaro_grafici_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_grafici_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_grafici_risultati.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_grafico_dimensionamento.cpp
)
target_link_libraries(quintaro_grafici_tests PRIVATE quintaro_grafici_qt GTest::gtest_main)
gtest_discover_tests(quintaro_grafici_tests DISCOVERY_TIMEOUT 60)
