# cmake -D LAYERS=<file written by tablecrate_write_layers> [-D ADD_TO_LAYER=<folder>
#       -D ADD_SOURCE=<file>] -P CheckLayers.cmake
#
# Fails, naming each offending line, when a source of a folder includes a file of a folder
# of src/ it does not use: a folder above it, a window folder "x/gui/" above it, or any
# window folder from model code.
# Includes of files that are not in a folder of src/ (system and Qt headers, the tests'
# own files) are not checked.
cmake_policy(SET CMP0057 NEW)
if(NOT LAYERS)
  message(FATAL_ERROR "usage: cmake -D LAYERS=<layers file> -P CheckLayers.cmake")
endif()
include(${LAYERS})
# A file checked as if it belonged to a folder: how the check's own tests show a rejection.
if(ADD_TO_LAYER)
  list(APPEND LAYER_${ADD_TO_LAYER}_SOURCES ${ADD_SOURCE})
endif()

set(failures "")
foreach(layer IN LISTS LAYERS)
  set(allowed ${LAYER_${layer}_ALLOWED})
  foreach(source IN LISTS LAYER_${layer}_SOURCES)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
      if(NOT included MATCHES "/")
        continue()
      endif()
      # The folder of the included file: "display" for display/settings.h, "display/gui"
      # for display/gui/maindisplay.h.
      string(REGEX MATCH "^[^/]+(/gui/)?" folder "${included}")
      string(REGEX REPLACE "/$" "" folder "${folder}")
      if(NOT folder IN_LIST LAYERS)
        continue()
      endif()
      if(folder MATCHES "/gui$" AND NOT layer MATCHES "/gui$")
        set(why "model code includes no window code")
      elseif(NOT folder IN_LIST allowed)
        string(REPLACE ";" ", " uses "${allowed}")
        set(why "the folder ${layer} may include from ${uses} only")
      else()
        continue()
      endif()
      string(APPEND failures "${source}: #include \"${included}\": ${why}\n")
    endforeach()
  endforeach()
endforeach()

if(failures)
  message("${failures}")
  message(FATAL_ERROR "Includes against the layers of src/ (see cmake/Layers.cmake and src/CMakeLists.txt).")
endif()
