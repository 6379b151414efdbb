# The first-run association dialog, under Qt's offscreen platform.
add_executable(FirstRunDialogTest DialogTest.cpp)
target_include_directories(FirstRunDialogTest PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(FirstRunDialogTest PRIVATE lobex_firstrun lobex_geometry lobex_widgets_test_main)
lobex_warnings(FirstRunDialogTest)
gtest_discover_tests(FirstRunDialogTest NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
