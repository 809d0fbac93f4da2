# The programs on files: outputs, data files, refusals and their exit status.
add_executable(quintaro_uscite_tests test_uscite.cpp)
target_link_libraries(quintaro_uscite_tests PRIVATE quintaro_core GTest::gtest_main)
target_compile_definitions(quintaro_uscite_tests PRIVATE
  QUINTARO_BATCH="$<TARGET_FILE:quintaro-batch>" QUINTARO_METEO="$<TARGET_FILE:quintaro-meteo>"
  QUINTARO_SORGENTI="${CMAKE_SOURCE_DIR}")
add_dependencies(quintaro_uscite_tests quintaro-batch quintaro-meteo)
gtest_discover_tests(quintaro_uscite_tests DISCOVERY_TIMEOUT 60)

# A failing folder fsync, preloaded into the programs by the tests.
add_library(quintaro_guasto_fsync MODULE guasti/fsync_guasto.cpp)
target_link_libraries(quintaro_guasto_fsync PRIVATE ${CMAKE_DL_LIBS})
add_dependencies(quintaro_uscite_tests quintaro_guasto_fsync)
target_compile_definitions(quintaro_uscite_tests PRIVATE
  QUINTARO_GUASTO_FSYNC="$<TARGET_FILE:quintaro_guasto_fsync>")
