add_executable(SaveCommandsTest SaveCommandsTest.cpp)
target_include_directories(SaveCommandsTest PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(SaveCommandsTest PRIVATE lobex_savecommands lobex_widgets_test_main Qt6::Widgets)
# Qt's keyword macros stay off: the code spells Q_SIGNALS, Q_SLOTS and Q_EMIT.
target_compile_definitions(SaveCommandsTest PRIVATE QT_NO_KEYWORDS)
lobex_warnings(SaveCommandsTest)
gtest_discover_tests(SaveCommandsTest NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
