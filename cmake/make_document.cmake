# Makes one document at build time, run as cmake -P with
#   -D MODE=gzip  -D INPUT=file -D OUTPUT=file.gz   compressed as Debian wants it (-9, no name or
#                                                   time stamp, so the bytes do not change)
#   -D MODE=text  -D INPUT=page -D OUTPUT=page.txt  a man page rendered as plain ASCII text,
#                                                   without hyphenation and with CR LF line ends,
#                                                   for Windows users (any code page reads it)
#   -D MODE=crlf  -D INPUT=file -D OUTPUT=file.txt  a text file with CR LF line ends
#   -D MODE=debian-changelog -D INPUT=CHANGELOG.md -D OUTPUT=changelog.gz -D VERSION=x.y.z
#      -D DATE=yyyy-mm-dd -D MAINTAINER="name <address>"
#                                                   the version's section of the changelog as a
#                                                   Debian changelog entry, compressed as above
if(MODE STREQUAL "gzip")
    execute_process(COMMAND gzip -9nc ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE failed)
elseif(MODE STREQUAL "text")
    execute_process(COMMAND groff -man -Tascii -P-cbou -rHY=0 -ww ${INPUT} OUTPUT_VARIABLE text
        ERROR_VARIABLE warnings RESULT_VARIABLE failed)
    if(warnings)
        message(FATAL_ERROR "${INPUT} does not render as plain text:\n${warnings}")
    endif()
elseif(MODE STREQUAL "debian-changelog")
    # Debian reads a native package's changelog.gz as a Debian changelog: one entry for the
    # version, its lines those of the version's section, each indented by two spaces.
    file(STRINGS ${INPUT} lines)
    set(body "")
    set(inside FALSE)
    foreach(line IN LISTS lines)
        if(line MATCHES "^## \\[")
            set(inside FALSE)
            if(line MATCHES "^## \\[${VERSION}\\]")
                set(inside TRUE)
                continue()
            endif()
        endif()
        if(inside)
            string(REGEX REPLACE "^### (.*)" "[ \\1 ]" line "${line}")
            string(REGEX REPLACE "^- " "* " line "${line}")
            if(line STREQUAL "")
                string(APPEND body "\n")
            else()
                string(APPEND body "  ${line}\n")
            endif()
        endif()
    endforeach()
    execute_process(COMMAND date -u -R -d "${DATE} 00:00" OUTPUT_VARIABLE stamp
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(STRIP "${body}" body)
    file(WRITE ${OUTPUT}.plain "phrasetools (${VERSION}) stable; urgency=medium\n\n  ${body}\n\n"
        " -- ${MAINTAINER}  ${stamp}\n")
    execute_process(COMMAND gzip -9nc ${OUTPUT}.plain OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE failed)
    file(REMOVE ${OUTPUT}.plain)
elseif(MODE STREQUAL "crlf")
    file(READ ${INPUT} text)
    set(failed 0)
else()
    message(FATAL_ERROR "make_document.cmake: unknown MODE '${MODE}'")
endif()
if(failed)
    message(FATAL_ERROR "could not make ${OUTPUT} from ${INPUT}")
endif()
if(DEFINED text)
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${OUTPUT} "${text}")
endif()
