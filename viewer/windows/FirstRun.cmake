# lobex_firstrun: the viewer's first-run association dialog.
add_library(lobex_firstrun STATIC Dialog.cpp)
target_include_directories(lobex_firstrun PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(lobex_firstrun PUBLIC lobex_assoc lobex_assoc_widgets lobex_services Qt6::Widgets)
if(TARGET lobex_resources)
  target_link_libraries(lobex_firstrun PUBLIC lobex_resources)
endif()
lobex_warnings(lobex_firstrun)
