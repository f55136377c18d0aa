/*
 * Classifies the start of a compiler's input, using the current code page and whether the run
 * reads UTF-8, and answers true only for plain text. Every other kind gets one message on standard
 * error that names the input and says what to give instead. Listings are refused only where bare
 * phrases are expected, and only when the block was first taken as text.
 */
#include "tools/input_check.h"

#include "platform/messages.h"
#include "platform/system.h"
#include "text/code_page.h"
#include "text/input_kind.h"
#include "text/multibyte.h"

namespace {

// Room for the platform's text of its code page setting, which one message shows.
const size_t SETTING_BYTES = 256;

void tell_utf8(const char* input_name) {
    const char* name = current_code_page().name;
    if (has_lead_bytes()) {
        // Under a double-byte code page its name is given, and the iconv hint appears only where
        // the platform has iconv: with GBK the message ends "(or convert it with iconv -f UTF-8 -t
        // GBK)", and elsewhere it ends right after "compile it".
        tell(
            "%s: is UTF-8, but phrases are stored in %s: nothing written; give --encoding=UTF-8 "
            "to compile it%s%s%s\n",
            input_name, name, PLATFORM_HAS_ICONV ? " (or convert it with iconv -f UTF-8 -t " : "",
            PLATFORM_HAS_ICONV ? name : "", PLATFORM_HAS_ICONV ? ")" : "");
        return;
    }
    // Without lead bytes no code page name would help, so the setting that chose the code page is
    // shown instead.
    char setting[SETTING_BYTES];
    platform_code_page_setting(setting, sizeof setting);
    tell(
        "%s: is UTF-8, and %s gives no double-byte characters: nothing written; give "
        "--encoding=UTF-8 and the phrase file's code page, as --code-page=GBK\n",
        input_name, setting);
}

}  // namespace

bool check_input_kind(Stream* input, const char* input_name, const char* expected,
                      bool bare_phrases, const TextSide& text) {
    const uint8_t* block = nullptr;
    bool more = false;
    // more tells the classifiers whether bytes follow the block, so a line or sequence cut off at
    // its end is not judged as complete.
    size_t length = stream_look_ahead(input, &block, &more);
    bool utf8 = text.encoding == ENCODING_UTF8;
    InputKind kind = input_kind(block, length, more, current_code_page().id, utf8);
    if (kind == INPUT_TEXT && bare_phrases && is_listing(block, length, more)) {
        kind = INPUT_LISTING;
    }
    // Only the UTF-16 message uses this name.
    const char* encoding = utf8 ? "UTF-8" : current_code_page().name;
    switch (kind) {
        case INPUT_TEXT:
            return true;
        case INPUT_PHRASE_FILE:
            tell("%s: is a phrase file, not %s: nothing written (input and output swapped?)\n",
                 input_name, expected);
            break;
        case INPUT_LISTING:
            tell(
                "%s: is a listing (phrases with their syllables), not %s: nothing written; "
                "phrase_from_syllables compiles listings\n",
                input_name, expected);
            break;
        case INPUT_UTF8:
            tell_utf8(input_name);
            break;
        case INPUT_UTF16:
            tell(
                "%s: is UTF-16 (what Windows calls \"Unicode\"), not text in %s: nothing "
                "written; save it as UTF-8 and give --encoding=UTF-8\n",
                input_name, encoding);
            break;
        case INPUT_CODE_PAGE:
            tell(
                "%s: is text of the code page %s, not UTF-8: nothing written; leave out "
                "--encoding=UTF-8 to compile it\n",
                input_name, current_code_page().name);
            break;
    }
    return false;
}
