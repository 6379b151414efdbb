# The Save menu's commands: dialogs around the export writers.
add_library(lobex_savecommands STATIC SaveCommands.cpp)
target_include_directories(lobex_savecommands PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(lobex_savecommands PUBLIC lobex_export lobex_services)
# Qt's keyword macros stay off: the code spells Q_SIGNALS, Q_SLOTS and Q_EMIT.
target_compile_definitions(lobex_savecommands PRIVATE QT_NO_KEYWORDS)
lobex_warnings(lobex_savecommands)
