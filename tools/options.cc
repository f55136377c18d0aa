/*
 * Parses the command line of the three programs against one table of long options. parse_options
 * walks argv and sends each argument beginning with "--" to take_option. take_option finds the
 * option's row in OPTIONS, checks that this program may take it and that it was not given twice,
 * and finds its value after "=" or in the next argument. It then hands the value to the row's take
 * function, which stores it into Options. Every other argument counts as a file name, and exactly
 * two are needed. show_options prints the same table for --help.
 */
#include "tools/options.h"

#include <cstdio>
#include <cstring>

#include "platform/messages.h"

namespace {

// Size of the buffer that take_option gives each take function for its reason; every snprintf into
// why is bounded by it.
const size_t WHY_BYTES = 256;

// Takes an option's value into options; false, with why filled in, when the value is wrong.
typedef bool (*TakeValue)(const char* value, Options* options, char* why);

struct OptionSpec {
    const char* name;  // without its "--"
    OptionUse use;
    const char* value;  // the value's shape, for --help
    const char* help;   // what it does, for --help
    TakeValue take;
    bool repeatable;  // each time adds a value, as --readings does; others are given once
};

bool take_code_page(const char* value, Options* options, char* why) {
    if (!code_page_of_name(value, strlen(value), &options->code_page)) {
        snprintf(why, WHY_BYTES,
                 "no double-byte code page known here; name GBK, BIG5, SHIFT_JIS, UHC or JOHAB "
                 "(or CP936, CP950, CP932, CP949, CP1361)");
        return false;
    }
    options->code_page_named = true;
    return true;
}

// Folds only capitals in value, so name must be lower case: "UTF-8" matches "utf-8". Names are
// equal only when both end together: "utf" against "utf-8" stops at '\0' against '-' and answers
// false.
bool same_name(const char* value, const char* name) {
    for (; *value != '\0' && *name != '\0'; ++value, ++name) {
        char lower =
            *value >= 'A' && *value <= 'Z' ? static_cast<char>(*value - 'A' + 'a') : *value;
        if (lower != *name) {
            return false;
        }
    }
    return *value == *name;
}

bool take_encoding(const char* value, Options* options, char* why) {
    if (!same_name(value, "utf-8") && !same_name(value, "utf8")) {
        snprintf(why, WHY_BYTES, "takes UTF-8 (without it the text is in the code page)");
        return false;
    }
    options->text.encoding = ENCODING_UTF8;
    return true;
}

struct FormName {
    const char* name;
    TextSide text;
};

// rime and rime:luna_pinyin give the same side; pinyin_simp differs from them only in spelling
// u-umlaut.
const FormName FORM_NAMES[] = {
    {"listing", {ENCODING_CODE_PAGE, FORM_LISTING, UMLAUT_TABLE}},
    {"rime", {ENCODING_UTF8, FORM_RIME, UMLAUT_V}},
    {"rime:luna_pinyin", {ENCODING_UTF8, FORM_RIME, UMLAUT_V}},
    {"rime:pinyin_simp", {ENCODING_UTF8, FORM_RIME, UMLAUT_UE}},
    {"libime", {ENCODING_UTF8, FORM_LIBIME, UMLAUT_V}},
};

// A listing keeps the encoding that --encoding chose; the other forms are UTF-8.
bool take_format(const char* value, Options* options, char* why) {
    for (const FormName& form : FORM_NAMES) {
        if (same_name(value, form.name)) {
            // Assigning form.text overwrites the encoding, so it is saved first. That way
            // --encoding=UTF-8 --format=listing keeps UTF-8 whichever option comes first.
            TextEncoding encoding = options->text.encoding;
            options->text = form.text;
            if (form.text.form == FORM_LISTING) {
                options->text.encoding = encoding;
            }
            return true;
        }
    }
    snprintf(why, WHY_BYTES, "takes listing, rime (rime:luna_pinyin), rime:pinyin_simp or libime");
    return false;
}

bool take_readings(const char* value, Options* options, char* why) {
    // A repeatable option passes take_option's check every time, so the limit of
    // MAX_READINGS_FILES is kept here: the ninth --readings is refused.
    if (options->readings_count == MAX_READINGS_FILES) {
        snprintf(why, WHY_BYTES, "may be given at most %u times", MAX_READINGS_FILES);
        return false;
    }
    if (value[0] == '\0') {
        snprintf(why, WHY_BYTES, "needs a file name");
        return false;
    }
    options->readings[options->readings_count++] = value;
    return true;
}

const OptionSpec OPTIONS[] = {
    {"code-page", USE_ALL, "NAME", "of table and phrase file: GBK, BIG5, SHIFT_JIS, UHC, JOHAB",
     take_code_page, false},
    {"encoding", USE_ALL, "UTF-8", "listing, phrase list and echo in UTF-8, not the code page",
     take_encoding, false},
    {"format", static_cast<OptionUse>(USE_DUMP | USE_FROM_SYLLABLES), "FORM",
     "listing (default), rime[:pinyin_simp], libime (in UTF-8)", take_format, false},
    {"readings", USE_FROM_CHARS, "FILE",
     "where phrases of characters of several syllables are read", take_readings, true},
};

void tell_try_help(const char* program) {
    tell("Try '%s --help' for more information.\n", program);
}

const OptionSpec* option_named(const char* name, size_t length) {
    for (const OptionSpec& option : OPTIONS) {
        if (strlen(option.name) == length && memcmp(option.name, name, length) == 0) {
            return &option;
        }
    }
    return nullptr;
}

// Takes the option at argv[*at] (and its value, which may be the next argument); false after
// telling what is wrong. given marks the options taken so far: one given twice, with two values
// that may differ, is refused rather than one of them quietly used.
bool take_option(int argc, char** argv, int* at, const char* program, OptionUse use,
                 Options* options, uint32_t* given) {
    const char* argument = argv[*at];
    const char* name = argument + 2;
    const char* equals = strchr(name, '=');
    size_t length = equals != nullptr ? static_cast<size_t>(equals - name) : strlen(name);
    const OptionSpec* option = option_named(name, length);
    if (option == nullptr || (option->use & use) == 0) {
        // --help and --version are no rows of OPTIONS; they get their own message here rather than
        // "unknown option".
        bool help = (length == 4 && memcmp(name, "help", 4) == 0) ||
                    (length == 7 && memcmp(name, "version", 7) == 0);
        if (help) {
            tell("%s: --%.*s stands alone, without other arguments\n", program,
                 static_cast<int>(length), name);
        } else {
            tell("%s: unknown option %s\n", program, argument);
        }
        return false;
    }
    uint32_t bit = 1u << (option - OPTIONS);
    if ((*given & bit) != 0 && !option->repeatable) {
        tell("%s: --%s is given more than once; give it once\n", program, option->name);
        return false;
    }
    *given |= bit;
    // "--readings=" gives an empty value, which the take function then judges. Without "=", the
    // next argument is taken even when it begins with "-", so "--readings -" takes "-".
    const char* value = equals != nullptr ? equals + 1 : nullptr;
    if (value == nullptr) {
        if (*at + 1 >= argc) {
            tell("%s: --%s needs a value, as --%s=%s\n", program, option->name, option->name,
                 option->value);
            return false;
        }
        value = argv[++*at];
    }
    char why[WHY_BYTES];
    if (!option->take(value, options, why)) {
        tell("%s: --%s=%s: %s\n", program, option->name, value, why);
        return false;
    }
    return true;
}

}  // namespace

OptionsVerdict parse_options(int argc, char** argv, const char* program, OptionUse use,
                             Options* options) {
    *options = {};
    const char* names[2] = {nullptr, nullptr};
    int name_count = 0;
    bool options_end = false;
    uint32_t given = 0;
    for (int at = 1; at < argc; ++at) {
        const char* argument = argv[at];
        // A lone "-" is no option, so it counts as a file name, for a standard stream.
        bool option = !options_end && argument[0] == '-' && argument[1] != '\0';
        if (option && strcmp(argument, "--") == 0) {
            options_end = true;
            continue;
        }
        // Single-dash arguments such as "-h" are refused; only long options exist.
        if (option && argument[1] != '-') {
            tell("%s: unknown option %s\n", program, argument);
            tell_try_help(program);
            return OPTIONS_WRONG;
        }
        if (option) {
            if (!take_option(argc, argv, &at, program, use, options, &given)) {
                tell_try_help(program);
                return OPTIONS_WRONG;
            }
            continue;
        }
        // Names past the second are still counted, so that three names fail the check below rather
        // than being dropped.
        if (name_count < 2) {
            names[name_count] = argument;
        }
        ++name_count;
    }
    if (name_count != 2) {
        tell("usage: %s <input_name> <output_name>\n", program);
        tell_try_help(program);
        return OPTIONS_WRONG;
    }
    options->input = names[0];
    options->output = names[1];
    return OPTIONS_RUN;
}

void show_options(OptionUse use) {
    const int NAME_COLUMNS = 18;
    char name[64];
    say("Options:\n");
    for (const OptionSpec& option : OPTIONS) {
        if ((option.use & use) != 0) {
            // Every name and value in OPTIONS is at most 16 characters, so each fits the 18
            // columns and the help texts line up.
            snprintf(name, sizeof name, "--%s=%s", option.name, option.value);
            say("  %-*s %s\n", NAME_COLUMNS, name, option.help);
        }
    }
    say("  %-*s %s\n", NAME_COLUMNS, "-",
        "as a file name: standard input or output; -- ends options");
}
