# Outputs of the shipped data folder against their recorded fingerprints.
add_executable(quintaro_riferimenti_tests ${CMAKE_CURRENT_LIST_DIR}/test_riferimenti.cpp)
target_link_libraries(quintaro_riferimenti_tests PRIVATE quintaro_core GTest::gtest_main)
target_compile_definitions(quintaro_riferimenti_tests PRIVATE
  QUINTARO_SORGENTI="${CMAKE_SOURCE_DIR}" QUINTARO_BATCH="$<TARGET_FILE:quintaro-batch>")
add_dependencies(quintaro_riferimenti_tests quintaro-batch)
gtest_discover_tests(quintaro_riferimenti_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)

# The fast PNG writer of the charts.
add_executable(quintaro_png_tests ${CMAKE_CURRENT_LIST_DIR}/test_png_rapido.cpp)
target_link_libraries(quintaro_png_tests PRIVATE quintaro_grafici_qt GTest::gtest_main)
gtest_discover_tests(quintaro_png_tests DISCOVERY_TIMEOUT 60)
