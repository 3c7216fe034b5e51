# One static library per folder of src/, linked only to the folders below it, and the check
# that keeps every include pointing down.
#
# tablecrate_layer(<folder> SOURCES <files of the folder> [USES <folders below>]
#                  [LIBRARIES <other libraries>] [ONLY_NAMED])
# makes the library tablecrate_<folder> of the listed files (paths inside the folder), linked
# to the libraries of the folders it uses (a folder of windows is named x/gui, see
# tablecrate_gui_layer below). Its sources may include files of the folder
# itself and of the folders it uses, directly or through them; with ONLY_NAMED, of the
# folder itself and the folders it names alone. The check below rejects every other include
# of a folder of src/.
function(tablecrate_layer folder)
  cmake_parse_arguments(ARG "ONLY_NAMED" "HEADERS" "SOURCES;USES;LIBRARIES" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/)
  tablecrate_layer_target(target ${folder})
  add_library(${target} STATIC ${ARG_SOURCES})
  # The precompiled standard headers (cmake/Precompiled.cmake); a window layer's with Qt's.
  if(NOT ARG_HEADERS)
    set(ARG_HEADERS model)
  endif()
  tablecrate_reuse_headers(${target} ${ARG_HEADERS})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  set(allowed ${folder})
  foreach(used IN LISTS ARG_USES)
    tablecrate_layer_target(used_target ${used})
    if(NOT TARGET ${used_target})
      message(FATAL_ERROR "tablecrate_layer(${folder}): the folder ${used} must come before it")
    endif()
    target_link_libraries(${target} PUBLIC ${used_target})
    if(ARG_ONLY_NAMED)
      list(APPEND allowed ${used})
    else()
      get_property(below GLOBAL PROPERTY TABLECRATE_LAYER_ALLOWED_${used})
      list(APPEND allowed ${below})
    endif()
  endforeach()
  target_link_libraries(${target} PUBLIC ${ARG_LIBRARIES})
  list(REMOVE_DUPLICATES allowed)
  set_property(GLOBAL PROPERTY TABLECRATE_LAYER_ALLOWED_${folder} ${allowed})
  set_property(GLOBAL PROPERTY TABLECRATE_LAYER_SOURCES_${folder} ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY TABLECRATE_LAYERS ${folder})
endfunction()

# tablecrate_gui_layer(<folder> SOURCES <files of <folder>/gui> [USES <folders below>]
#                      [LIBRARIES <other libraries>])
# makes the library tablecrate_<folder>_gui of the windows of a folder: a layer like the
# others, named <folder>/gui in USES, with moc and Qt Widgets. It may use its own model
# folder, the model folders and the window folders below it, and its sources include only
# from the folders it names: a model folder reached through another (the application uses
# matching) is not there for the windows to include.
function(tablecrate_gui_layer folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;USES;LIBRARIES" ${ARGN})
  tablecrate_layer(${folder}/gui ONLY_NAMED HEADERS gui SOURCES ${ARG_SOURCES} USES ${ARG_USES}
                   LIBRARIES Qt6::Gui Qt6::Widgets ${ARG_LIBRARIES})
  tablecrate_layer_target(target ${folder}/gui)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  set_property(GLOBAL APPEND PROPERTY TABLECRATE_GUI_LAYERS ${target})
endfunction()

# The library of a layer: tablecrate_core for core, tablecrate_display_gui for display/gui.
function(tablecrate_layer_target variable folder)
  string(REPLACE "/" "_" name "tablecrate_${folder}")
  set(${variable} ${name} PARENT_SCOPE)
endfunction()

# Writes the layers declared so far into <file>, for cmake/CheckLayers.cmake.
function(tablecrate_write_layers file)
  get_property(layers GLOBAL PROPERTY TABLECRATE_LAYERS)
  set(text "# The folders of src/ and what each may include; written by cmake/Layers.cmake.\n")
  string(APPEND text "set(LAYERS \"${layers}\")\n")
  foreach(layer IN LISTS layers)
    get_property(allowed GLOBAL PROPERTY TABLECRATE_LAYER_ALLOWED_${layer})
    get_property(sources GLOBAL PROPERTY TABLECRATE_LAYER_SOURCES_${layer})
    string(APPEND text "set(LAYER_${layer}_ALLOWED \"${allowed}\")\nset(LAYER_${layer}_SOURCES \"${sources}\")\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
