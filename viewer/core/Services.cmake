# Platform services of the viewer's windows (dialogs, shell), Qt Widgets.
add_library(lobex_services STATIC ViewerServices.cpp)
target_include_directories(lobex_services PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(lobex_services PUBLIC lobex_core Qt6::Widgets)
lobex_warnings(lobex_services)
