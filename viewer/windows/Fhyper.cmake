# The download window and the shell call behind its link.
add_library(lobex_fhyper STATIC Fhyper.cpp HyperJump.cpp)
set_target_properties(lobex_fhyper PROPERTIES AUTOMOC ON)
target_include_directories(lobex_fhyper PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(lobex_fhyper
  PUBLIC Qt6::Widgets lobex_services
  PRIVATE lobex_geometry lobex_settings lobex_resources)
lobex_warnings(lobex_fhyper)
