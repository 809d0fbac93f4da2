# Wall section and wall comparison: numbers in the core, drawings through the chart canvas.
target_sources(quintaro_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sezione.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/confronto.cpp)
add_library(quintaro_studi_grafici STATIC
  ${CMAKE_SOURCE_DIR}/graphs/disegno_sezione.cpp
  ${CMAKE_SOURCE_DIR}/graphs/grafici_confronto.cpp
  ${CMAKE_SOURCE_DIR}/graphs/grafico_elementi.cpp
)
target_link_libraries(quintaro_studi_grafici PUBLIC quintaro_grafici)
