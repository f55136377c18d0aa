# Packages made by cpack from the install rules: a tar archive and a Debian package on Linux, a
# zip archive on Windows (win64 or win32 by the build's word size).
set(CPACK_PACKAGE_NAME phrasetools)
set(CPACK_PACKAGE_VENDOR "the phrasetools authors")
set(CPACK_PACKAGE_CONTACT ${PHRASETOOLS_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "converters for the phrase files of a syllable-based input method")
set(CPACK_PACKAGE_DESCRIPTION
    "Three small command-line converters for the phrase files of a syllable-based
input method for a double-byte script: phrase_dump lists a binary phrase file
as text, phrase_from_syllables compiles such a listing back, and
phrase_from_chars compiles bare phrases by finding each character's syllable
in the input method's syllable table hanlex.tab.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(CPACK_SYSTEM_NAME win64)
    else()
        set(CPACK_SYSTEM_NAME win32)
    endif()
else()
    set(CPACK_GENERATOR TGZ DEB)
    set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)

# The 32-bit Windows package comes from a build of its own, with its own tool chain, made and
# packaged beside the 64-bit one so that one command gives both.
option(PHRASETOOLS_WIN32_PACKAGE "With a 64-bit Windows build: also build and package win32" OFF)
if(PHRASETOOLS_WIN32_PACKAGE)
    set(win32_build ${PROJECT_BINARY_DIR}/win32)
    add_custom_target(package_win32 ALL
        COMMAND ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR} -B ${win32_build}
            --toolchain ${PROJECT_SOURCE_DIR}/cmake/mingw-i686.cmake
            -D CMAKE_BUILD_TYPE=Release -D PHRASETOOLS_TESTS=OFF
        COMMAND ${CMAKE_COMMAND} --build ${win32_build} -j 2
        COMMAND ${CMAKE_CPACK_COMMAND} --config ${win32_build}/CPackConfig.cmake
            -B ${PROJECT_BINARY_DIR}/packages
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR} VERBATIM)
endif()
