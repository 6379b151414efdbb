add_executable(SaveCommandsTest SaveCommandsTest.cpp)
target_include_directories(SaveCommandsTest PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(SaveCommandsTest PRIVATE lobex_savecommands GTest::gtest Qt6::Widgets)
# PatternHeader names a member "slots", which Qt's keyword macros would hide.
target_compile_definitions(SaveCommandsTest PRIVATE QT_NO_KEYWORDS)
lobex_warnings(SaveCommandsTest)
gtest_discover_tests(SaveCommandsTest NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
