# The shipped data folder and the tools that prepare it.
add_executable(quintaro_dati_tests
  ${CMAKE_CURRENT_LIST_DIR}/test_cartella_dati.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_clima_generato.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_trasmittanza.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_meteo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/test_dinamica_meteo.cpp
)
target_link_libraries(quintaro_dati_tests PRIVATE quintaro_core quintaro_clima_strumenti quintaro_meteo GTest::gtest_main)
target_compile_definitions(quintaro_dati_tests PRIVATE QUINTARO_SORGENTI="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(quintaro_dati_tests DISCOVERY_TIMEOUT 60)
# The meteo program itself, for what only a process shows (its standard output).
target_compile_definitions(quintaro_dati_tests PRIVATE QUINTARO_METEO="$<TARGET_FILE:quintaro-meteo>")
add_dependencies(quintaro_dati_tests quintaro-meteo)
