# What a user reads besides the programs. The man pages carry the project's version; Linux
# installs them compressed, with the license as the Debian copyright file and the changelog;
# Windows packages get a README of their own and every document as text with CR LF line ends,
# beside the programs, the manuals in plain ASCII.
set(PHRASETOOLS_MAINTAINER "phrasetools authors <phrasetools@example.org>")
set(PHRASETOOLS_MANUALS phrase_dump.1 phrase_from_chars.1 phrase_from_syllables.1 hanlex.tab.5)
set(PHRASETOOLS_TEXTS README CHANGELOG LICENSE)
set(man_dir ${PROJECT_BINARY_DIR}/man)
set(documents "")

function(make_document mode input output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -D MODE=${mode} -D INPUT=${input} -D OUTPUT=${output}
            -D VERSION=${PROJECT_VERSION} -D DATE=${PHRASETOOLS_DATE}
            -D MAINTAINER=${PHRASETOOLS_MAINTAINER}
            -P ${PROJECT_SOURCE_DIR}/cmake/make_document.cmake
        DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/make_document.cmake VERBATIM)
    set(documents ${documents} ${output} PARENT_SCOPE)
endfunction()

foreach(page IN LISTS PHRASETOOLS_MANUALS)
    configure_file(man/${page}.in ${man_dir}/${page} @ONLY)
    if(WIN32)
        make_document(text ${man_dir}/${page} ${man_dir}/${page}.txt)
        install(FILES ${man_dir}/${page}.txt DESTINATION manuals)
    else()
        make_document(gzip ${man_dir}/${page} ${man_dir}/${page}.gz)
        string(REGEX REPLACE ".*\\." "" section ${page})
        install(FILES ${man_dir}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
    endif()
endforeach()

if(WIN32)
    configure_file(windows/README.txt.in ${PROJECT_BINARY_DIR}/README.windows.txt @ONLY)
    set(sources ${PROJECT_BINARY_DIR}/README.windows.txt ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        ${PROJECT_SOURCE_DIR}/LICENSE)
    foreach(name source IN ZIP_LISTS PHRASETOOLS_TEXTS sources)
        make_document(crlf ${source} ${PROJECT_BINARY_DIR}/${name}.txt)
        install(FILES ${PROJECT_BINARY_DIR}/${name}.txt DESTINATION .)
    endforeach()
else()
    make_document(debian-changelog ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        ${PROJECT_BINARY_DIR}/changelog.gz)
    install(FILES README.md ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
    install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
endif()

# Sample files to try the programs out, kept where no program looks for a table: a sample table
# found in place of the input method's own would read phrase files as other words.
set(examples examples/hanlex.tab examples/phrases.txt examples/listing.txt
    examples/phrases.utf8.txt examples/listing.utf8.txt)
if(WIN32)
    install(FILES ${examples} DESTINATION examples)
else()
    install(FILES ${examples} examples/libime_table.py
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

add_custom_target(documents ALL DEPENDS ${documents})
