# Wall section and wall comparison: numbers in the core, drawings through the chart canvas.
target_sources(quintaro_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sezione.cpp
                                     ${CMAKE_CURRENT_LIST_DIR}/confronto.cpp)
add_library(quintaro_studi_grafici STATIC
  ${CMAKE_CURRENT_LIST_DIR}/disegno_sezione.cpp
  ${CMAKE_CURRENT_LIST_DIR}/grafici_confronto.cpp
)
target_link_libraries(quintaro_studi_grafici PUBLIC quintaro_grafici)
