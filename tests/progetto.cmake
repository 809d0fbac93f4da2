# Projects: the file, its checks and the same numbers after reopening.
add_executable(quintaro_progetto_tests ${CMAKE_CURRENT_LIST_DIR}/test_progetto.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_progetto_zona.cpp)
target_link_libraries(quintaro_progetto_tests PRIVATE quintaro_core GTest::gtest_main)
target_compile_definitions(quintaro_progetto_tests PRIVATE QUINTARO_SORGENTI="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(quintaro_progetto_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)

# The project commands of the main window, under the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(quintaro_progetto_finestra_tests ${CMAKE_CURRENT_LIST_DIR}/test_progetto_finestra.cpp)
target_link_libraries(quintaro_progetto_finestra_tests PRIVATE quintaro_finestre Qt6::Test GTest::gtest)
target_compile_definitions(quintaro_progetto_finestra_tests PRIVATE QUINTARO_SORGENTI="${CMAKE_SOURCE_DIR}"
  QUINTARO_BATCH="$<TARGET_FILE:quintaro-batch>")
add_dependencies(quintaro_progetto_finestra_tests quintaro-batch)
gtest_discover_tests(quintaro_progetto_finestra_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
