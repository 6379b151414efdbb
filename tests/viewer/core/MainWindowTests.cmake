add_executable(mainformTest mainformTest.cpp)
target_include_directories(mainformTest PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(mainformTest PRIVATE lobex_mainform lobex_values lobex_fhyper lobex_firstrun lobex_settings GTest::gtest
                                           Qt6::Widgets)
target_compile_definitions(mainformTest PRIVATE LOBEX_TEST_DATA="${LOBEX_TEST_DATA}")
# PatternHeader names a member "slots", which Qt's keyword macros would hide.
target_compile_definitions(mainformTest PRIVATE QT_NO_KEYWORDS)
lobex_warnings(mainformTest)
gtest_discover_tests(mainformTest NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
