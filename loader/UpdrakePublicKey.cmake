# The maker's public key is compiled into updrake; one pasted wrongly would
# make every update fail its signature check, so its form is checked when the
# build is configured. It is the second line of a minisign .pub file alone:
# base64 of "Ed", an 8-byte key id and the 32-byte key, 56 characters that
# start with "RW".
function(updrake_check_public_key key)
  string(FIND "${key}" "untrusted comment" comment_at)
  if(NOT comment_at EQUAL -1)
    message(FATAL_ERROR "The updrake public key \"${key}\" holds the \"untrusted comment\" line of the "
                        "minisign .pub file: give only the key line below it (56 characters starting with RW).")
  endif()
  if(NOT key MATCHES "^RW[A-Za-z0-9+/]+$")
    message(FATAL_ERROR "The updrake public key \"${key}\" is not a minisign public key line: it must be "
                        "56 characters of base64 starting with RW (the second line of the .pub file).")
  endif()
  string(LENGTH "${key}" key_length)
  if(NOT key_length EQUAL 56)
    message(FATAL_ERROR "The updrake public key \"${key}\" has ${key_length} characters; a minisign public "
                        "key line has 56 (the second line of the .pub file).")
  endif()
endfunction()

# Run as a script (cmake -DKEY=... -P UpdrakePublicKey.cmake) it checks KEY.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  updrake_check_public_key("${KEY}")
  message(STATUS "The updrake public key is a minisign key line.")
endif()
