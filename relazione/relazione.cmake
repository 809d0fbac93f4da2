# The calculation document: the model and its web page in plain C++, the PDF through Qt.
add_library(quintaro_relazione STATIC
  ${CMAKE_CURRENT_LIST_DIR}/documento.cpp
  ${CMAKE_CURRENT_LIST_DIR}/relazione.cpp
  ${CMAKE_CURRENT_LIST_DIR}/html.cpp
)
target_link_libraries(quintaro_relazione PUBLIC quintaro_studi_grafici quintaro_grafici quintaro_core)

if(NOT QUINTARO_SOLO_NUCLEO)
find_package(Qt6 REQUIRED COMPONENTS Gui)
add_library(quintaro_relazione_qt STATIC ${CMAKE_CURRENT_LIST_DIR}/qt/pdf.cpp)
target_link_libraries(quintaro_relazione_qt PUBLIC quintaro_relazione quintaro_grafici_qt Qt6::Gui)
endif()
