# Wall section and comparison of walls
add_executable(quintaro_confronto_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_sezione.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_confronto.cpp
)
target_link_libraries(quintaro_confronto_tests PRIVATE quintaro_studi_grafici GTest::gtest_main)
target_compile_definitions(quintaro_confronto_tests PRIVATE
  QUINTARO_SORGENTI="${CMAKE_SOURCE_DIR}" QUINTARO_BATCH="$<TARGET_FILE:quintaro-batch>")
add_dependencies(quintaro_confronto_tests quintaro-batch)
gtest_discover_tests(quintaro_confronto_tests DISCOVERY_TIMEOUT 60)
# The tab and the editor's panel, with the other windows' tests (offscreen).
target_sources(quintaro_finestre_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_confronto_finestra.cpp)

# The calculation document (PDF and web page), checked against the batch outputs.
add_executable(quintaro_relazione_tests ${CMAKE_CURRENT_LIST_DIR}/test_relazione.cpp)
target_link_libraries(quintaro_relazione_tests PRIVATE quintaro_relazione_qt GTest::gtest_main)
target_compile_definitions(quintaro_relazione_tests PRIVATE QUINTARO_BATCH="$<TARGET_FILE:quintaro-batch>")
add_dependencies(quintaro_relazione_tests quintaro-batch archivi_pareti)
gtest_discover_tests(quintaro_relazione_tests DISCOVERY_TIMEOUT 60)
# Its dialog, from the report window and the "Studi" window.
target_sources(quintaro_finestre_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_relazione_finestra.cpp)
