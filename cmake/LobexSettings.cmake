# Settings that come with the installation, compiled into the programs.
set(LOBEX_HOME_PAGE "https://www.marlo.example" CACHE STRING "The maker's home page (scheme and host)")
set(LOBEX_DOWNLOAD_PAGE "https://www.marlo.example/download1.htm" CACHE STRING "The maker's download page")
set(LOBEX_HOST_LABEL " WWW.MARLO.EXAMPLE" CACHE STRING "Web-address label on the sheet (a blank, then the host in capitals)")
set(LOBEX_ADDRESS_LINE "Marlo Antennas  120 Bay Road  Portland, ME  04101" CACHE STRING "Maker's address line")
set(LOBEX_CONTACT_LINE "  Phone(207) 555-0142  Fax(207) 555-0143  Web: www.marlo.example" CACHE STRING "Maker's contact line")
set(UPDRAKE_DOWNLOAD_URL "https://www.marlo.example/calc/Korvan.exe" CACHE STRING "Download address of the calculator program")
set(UPDRAKE_PUBLIC_KEY "RWS0EBJQxyT7pRiJ0g90pahFbyfKsqd76n9PR4Ve9y6a0TVdYs5N3aiV" CACHE STRING "The maker's minisign public key (base64 line)")

configure_file(${CMAKE_CURRENT_LIST_DIR}/LobexSettings.h.in ${CMAKE_BINARY_DIR}/generated/LobexSettings.h @ONLY)
add_library(lobex_settings INTERFACE)
target_include_directories(lobex_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
