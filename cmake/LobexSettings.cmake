# Settings that come with the installation, compiled into the programs.
#
# The maker's host (a reserved name that never resolves) is chosen for the
# screen sheet: the web-address label stands at a fixed place, and the centred
# contact line must end with the host under it, "Web:" left of it. The host's
# width sets where the line starts, so the label's left edge falls in the
# blank between "Web:" and the host; no letter of the host reaches below the
# label's bottom edge. Another host or contact line needs the same fit.
set(LOBEX_HOME_PAGE "https://www.marlo.invalid" CACHE STRING "The maker's home page (scheme and host)")
set(LOBEX_BUG_PAGE "https://www.marlo.invalid/support" CACHE STRING "Where users report problems (the metainfo's bug-tracker address)")
set(LOBEX_DOWNLOAD_PAGE "https://www.marlo.invalid/download1.htm" CACHE STRING "The maker's download page")
set(LOBEX_HOST_LABEL " WWW.MARLO.INVALID" CACHE STRING "Web-address label on the sheet (a blank, then the host in capitals)")
set(LOBEX_ADDRESS_LINE "Marlo Antennas  120 Bay Road  Portland, ME  04101" CACHE STRING "Maker's address line")
set(LOBEX_CONTACT_LINE "  Phone(207) 555-0142  Fax(207) 555-0143  Web: www.marlo.invalid" CACHE STRING "Maker's contact line")
set(UPDRAKE_DOWNLOAD_URL "https://www.marlo.invalid/calc/Korvan.exe" CACHE STRING "Download address of the calculator program")
set(UPDRAKE_PUBLIC_KEY "RWS0EBJQxyT7pRiJ0g90pahFbyfKsqd76n9PR4Ve9y6a0TVdYs5N3aiV" CACHE STRING "The maker's minisign public key (base64 line)")

configure_file(${CMAKE_CURRENT_LIST_DIR}/LobexSettings.h.in ${CMAKE_BINARY_DIR}/generated/LobexSettings.h @ONLY)
add_library(lobex_settings INTERFACE)
target_include_directories(lobex_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
