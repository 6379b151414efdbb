# The viewer's main window, mainform, Qt Widgets.
add_library(lobex_mainform STATIC mainform.cpp)
set_target_properties(lobex_mainform PROPERTIES AUTOMOC ON)
target_include_directories(lobex_mainform PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(lobex_mainform
  PUBLIC lobex_core lobex_services Qt6::Widgets
  PRIVATE lobex_savecommands lobex_sheetview lobex_values lobex_fhyper lobex_firstrun lobex_resources lobex_settings)
lobex_warnings(lobex_mainform)
