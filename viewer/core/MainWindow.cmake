# The viewer's main window, mainform, Qt Widgets.
add_library(lobex_mainform STATIC mainform.cpp)
set_target_properties(lobex_mainform PROPERTIES AUTOMOC ON)
target_include_directories(lobex_mainform PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(lobex_mainform
  PUBLIC lobex_core lobex_services Qt6::Widgets
  PRIVATE lobex_geometry lobex_savecommands lobex_sheetview lobex_values lobex_fhyper lobex_firstrun lobex_resources lobex_settings)
# Qt's keyword macros stay off: the code spells Q_SIGNALS, Q_SLOTS and Q_EMIT.
target_compile_definitions(lobex_mainform PRIVATE QT_NO_KEYWORDS)
lobex_warnings(lobex_mainform)
