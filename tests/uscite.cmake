# The programs on files: outputs, data files, refusals and their exit status.
add_executable(quintaro_uscite_tests test_uscite.cpp)
target_link_libraries(quintaro_uscite_tests PRIVATE quintaro_core GTest::gtest_main)
target_compile_definitions(quintaro_uscite_tests PRIVATE
  QUINTARO_BATCH="$<TARGET_FILE:quintaro-batch>" QUINTARO_METEO="$<TARGET_FILE:quintaro-meteo>"
  QUINTARO_SORGENTI="${CMAKE_SOURCE_DIR}")
add_dependencies(quintaro_uscite_tests quintaro-batch quintaro-meteo)
gtest_discover_tests(quintaro_uscite_tests DISCOVERY_TIMEOUT 60)
