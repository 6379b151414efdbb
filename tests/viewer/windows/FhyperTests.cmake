# The download window and HyperJump; links only lobex_fhyper, which shows
# that the images reach a program through the libraries that use them.
add_executable(FhyperTest FhyperTest.cpp)
target_link_libraries(FhyperTest PRIVATE lobex_fhyper lobex_geometry lobex_settings lobex_widgets_test_main)
lobex_warnings(FhyperTest)
gtest_discover_tests(FhyperTest
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_TIMEOUT 30)

# The images themselves and the link cursor. The tests of resources/ are
# registered here, beside the windows that show them.
add_executable(ResourcesTest ${PROJECT_SOURCE_DIR}/tests/resources/ResourcesTest.cpp)
target_link_libraries(ResourcesTest PRIVATE lobex_resources GTest::gtest)
lobex_warnings(ResourcesTest)
gtest_discover_tests(ResourcesTest NO_PRETTY_VALUES
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  DISCOVERY_TIMEOUT 30)
