# The layers of the code, from the #include "..." lines: a folder may include only the
# folders of its row. Windows and programs (the top layer) may include anything, and no
# other file may include them.
#   cmake -DSORGENTI=<source folder> -P tests/strati.cmake
# Fails naming every file and include out of its layer.

# folder      folders its files may include
set(righe_strati
  "common     common"
  "data       common data"
  "engine     common data engine"
  "sintesi    common data engine sintesi"
  "report     common data engine sintesi report"
  "studi      common data engine sintesi report studi"
  "progetto   common data engine sintesi report studi progetto"
  "graphs     common data engine sintesi report studi graphs"
  "relazione  common data engine sintesi report studi progetto graphs relazione"
)

# Windows and programs, wherever they live (path prefixes).
set(finestre
  app/ viewer/ progetto/qt/
  archive/form_ archive/griglia_strati archive/pannello_
  data/scelta_provincia report/stampa_unit sintesi/vista_sintesi
  graphs/Grafgen graphs/demo_grafici relazione/dialogo_relazione
)

# Folders that are not the program's code.
set(fuori tests bench tools archivi_pareti out)

cmake_minimum_required(VERSION 3.22)

if(NOT SORGENTI)
  message(FATAL_ERROR "strati.cmake: -DSORGENTI=<cartella dei sorgenti> mancante")
endif()

set(cartelle_strato "")
foreach(riga IN LISTS righe_strati)
  string(REGEX MATCHALL "[^ ]+" parole "${riga}")
  list(POP_FRONT parole cartella)
  set(ammesse_${cartella} ${parole})
  list(APPEND cartelle_strato ${cartella})
endforeach()

function(e_finestra percorso risultato)
  set(${risultato} FALSE PARENT_SCOPE)
  foreach(p IN LISTS finestre)
    string(FIND "${percorso}" "${p}" pos)
    if(pos EQUAL 0)
      set(${risultato} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

file(GLOB_RECURSE sorgenti RELATIVE "${SORGENTI}" "${SORGENTI}/*.h" "${SORGENTI}/*.cpp")
list(SORT sorgenti)
set(errori "")
foreach(f IN LISTS sorgenti)
  string(REGEX MATCH "^[^/]+" cartella "${f}")
  if(cartella STREQUAL f OR cartella IN_LIST fuori OR cartella MATCHES "^build")
    continue()
  endif()
  e_finestra("${f}" finestra)
  if(finestra)
    continue()
  endif()
  if(NOT cartella IN_LIST cartelle_strato)
    list(APPEND errori "${f}: la cartella ${cartella}/ non ha una riga nella tabella degli strati")
    continue()
  endif()
  file(STRINGS "${SORGENTI}/${f}" inclusioni REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(riga IN LISTS inclusioni)
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" incluso "${riga}")
    string(REGEX MATCH "^[^/]+" verso "${incluso}")
    e_finestra("${incluso}" di_finestra)
    if(di_finestra)
      list(APPEND errori "${f}: #include \"${incluso}\": una finestra o un programma, sopra ogni strato")
    elseif(NOT verso IN_LIST ammesse_${cartella})
      list(APPEND errori "${f}: #include \"${incluso}\": ${cartella}/ non include ${verso}/")
    endif()
  endforeach()
endforeach()

if(errori)
  foreach(e IN LISTS errori)
    message(NOTICE "${e}")
  endforeach()
  message(FATAL_ERROR "Inclusioni fuori strato: la tabella in tests/strati.cmake dice chi include chi")
endif()
message(STATUS "Inclusioni secondo gli strati")
