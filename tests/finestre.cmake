# Windows of the desktop program, driven as a user would under the offscreen platform.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(quintaro_finestre_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_finestre.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_editor_pareti.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_materiali_finestra.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_studi_finestra.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_finestre_calcolo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_mappa_finestra.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_zona_finestra.cpp
)
target_link_libraries(quintaro_finestre_tests PRIVATE quintaro_finestre Qt6::Test GTest::gtest)
target_compile_definitions(quintaro_finestre_tests PRIVATE QUINTARO_SORGENTI="${CMAKE_SOURCE_DIR}"
  QUINTARO_BATCH="$<TARGET_FILE:quintaro-batch>")
add_dependencies(quintaro_finestre_tests quintaro-batch)
gtest_discover_tests(quintaro_finestre_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
