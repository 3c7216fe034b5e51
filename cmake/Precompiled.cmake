# Precompiled headers: the standard headers for every layer (cmake/pch/model.h), and those
# with Qt Widgets' for the window layers (cmake/pch/gui.h). Each set is compiled once, in a
# library of its own, and reused by the layers; every layer is position independent as the
# compiled header is (Qt asks for it anyway).
#
# A compiled header is taken only where the compiler's settings match (it checks them and
# reads the header's text otherwise), so a file compiles the same either way.
set(TABLECRATE_PCH_DIR ${CMAKE_SOURCE_DIR}/cmake/pch)

add_library(tablecrate_pch_model OBJECT ${TABLECRATE_PCH_DIR}/empty.cpp)
set_target_properties(tablecrate_pch_model PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_precompile_headers(tablecrate_pch_model PRIVATE ${TABLECRATE_PCH_DIR}/model.h)

add_library(tablecrate_pch_gui OBJECT ${TABLECRATE_PCH_DIR}/empty.cpp)
set_target_properties(tablecrate_pch_gui PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_link_libraries(tablecrate_pch_gui PRIVATE Qt6::Widgets)
target_precompile_headers(tablecrate_pch_gui PRIVATE ${TABLECRATE_PCH_DIR}/gui.h)

# tablecrate_reuse_headers(<target> model|gui)
function(tablecrate_reuse_headers target kind)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_precompile_headers(${target} REUSE_FROM tablecrate_pch_${kind})
endfunction()
