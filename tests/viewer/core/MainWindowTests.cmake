add_executable(mainformTest mainformTest.cpp)
target_include_directories(mainformTest PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(mainformTest PRIVATE lobex_mainform lobex_geometry lobex_values lobex_fhyper lobex_firstrun lobex_settings lobex_widgets_test_main
                                           Qt6::Widgets)
target_compile_definitions(mainformTest PRIVATE LOBEX_TEST_DATA="${LOBEX_TEST_DATA}")
# Qt's keyword macros stay off: the code spells Q_SIGNALS, Q_SLOTS and Q_EMIT.
target_compile_definitions(mainformTest PRIVATE QT_NO_KEYWORDS)
lobex_warnings(mainformTest)
gtest_discover_tests(mainformTest NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
