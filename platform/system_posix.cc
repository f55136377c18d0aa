// POSIX: the table directory comes from HANLEX_DIR or a directory chosen when the programs were
// built, the code page from the locale variables, and messages go to standard error.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/code_page.h"
#include "platform/system.h"

#ifndef PHRASETOOLS_TABLE_DIR
#error "PHRASETOOLS_TABLE_DIR must name the default table directory"
#endif

const char PLATFORM_PATH_SEPARATOR = '/';
const char PLATFORM_CODE_PAGE_ADVICE[] =
    "choose a double-byte one in the locale, for example LC_ALL=zh_CN.GBK";

namespace {

const char* set_variable(const char* name) {
    const char* value = getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The first of the variables that is set and not empty, as the C library resolves a locale;
// nullptr when none is.
const char* locale_variable() {
    static const char* const NAMES[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* name : NAMES) {
        if (set_variable(name) != nullptr) {
            return name;
        }
    }
    return nullptr;
}

const char* locale_value() {
    const char* name = locale_variable();
    return name != nullptr ? getenv(name) : nullptr;
}

FileIdentity identity_of_status(const struct stat& status) {
    FileKind kind = S_ISREG(status.st_mode)   ? FILE_REGULAR
                    : S_ISDIR(status.st_mode) ? FILE_DIRECTORY
                                              : FILE_OTHER;
    return {kind, static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

}  // namespace

void platform_start() {
    set_code_page_of_locale(locale_value());
}

uint32_t platform_table_directory(char* directory, uint32_t size) {
    const char* value = set_variable("HANLEX_DIR");
    if (value == nullptr) {
        value = PHRASETOOLS_TABLE_DIR;
    }
    size_t length = strlen(value);
    if (length >= size) {
        return length >= UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
    }
    memcpy(directory, value, length + 1);
    return static_cast<uint32_t>(length);
}

void platform_show_message(const char* caption, const char* text) {
    fprintf(stderr, "%s: %s\n", caption, text);
}

const char* platform_table_directory_origin() {
    return set_variable("HANLEX_DIR") != nullptr ? "HANLEX_DIR" : "the built-in default";
}

void platform_show_table_hint(const char* caption) {
    const char* value = set_variable("HANLEX_DIR");
    if (value != nullptr) {
        fprintf(stderr,
                "%s: HANLEX_DIR=%s names the table's directory; set it to the directory that "
                "holds hanlex.tab, or unset it to use the built-in default %s\n",
                caption, value, PHRASETOOLS_TABLE_DIR);
    } else {
        fprintf(stderr,
                "%s: HANLEX_DIR is not set, so the built-in default %s is used; set HANLEX_DIR "
                "to the directory that holds hanlex.tab\n",
                caption, PHRASETOOLS_TABLE_DIR);
    }
}

void platform_code_page_setting(char* text, size_t size) {
    const char* name = locale_variable();
    if (name == nullptr) {
        snprintf(text, size, "none of LC_ALL, LC_CTYPE and LANG is set");
    } else {
        snprintf(text, size, "%s=%s", name, getenv(name));
    }
}

void platform_code_page_name(char* text, size_t size) {
    const char* value = locale_value();
    size_t length = 0;
    const char* set = value != nullptr ? locale_character_set(value, &length) : nullptr;
    snprintf(text, size, "%.*s", static_cast<int>(length), set != nullptr ? set : "");
}

bool platform_is_help_option(const char* argument) {
    return strcmp(argument, "--help") == 0;
}

FileIdentity platform_identity_of_open_file(FILE* file) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0) {
        return {FILE_OTHER, 0, 0};
    }
    return identity_of_status(status);
}

FileIdentity platform_identity_of_name(const char* name) {
    struct stat status;
    if (stat(name, &status) != 0) {
        return {FILE_MISSING, 0, 0};
    }
    return identity_of_status(status);
}
