// Code pages: which byte values begin a double-byte character, what a code page is called, and
// which of its characters make up its common set.
//
// A run's code page comes from --code-page, or from what the system says (the locale's character
// set on POSIX, the ANSI code page on Windows). The phrase file and the table are in it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/system.h"
#include "text/multibyte.h"

// The code pages the project knows beyond their lead bytes: their names, their common set, and
// (for the text side in UTF-8) their characters' Unicode forms.
enum CodePageId : uint8_t {
    CODE_PAGE_NONE,       // no double-byte characters: every byte is a character
    CODE_PAGE_GBK,        // GBK, CP936, and the sets within it: GB2312 (EUC-CN), GB18030's pairs
    CODE_PAGE_BIG5,       // Big5, CP950; BIG5-HKSCS has its lead bytes
    CODE_PAGE_SHIFT_JIS,  // Shift_JIS, CP932
    CODE_PAGE_UHC,        // UHC, CP949, and EUC-KR within it
    CODE_PAGE_JOHAB,      // Johab, CP1361
    CODE_PAGE_OTHER,      // lead bytes that the system gave, and nothing more known of it
};

// Lead bytes come in at most this many ranges (the system gives up to 6 pairs).
const uint32_t CODE_PAGE_RANGES = 6;
const size_t CODE_PAGE_NAME_BYTES = 32;

struct CodePage {
    CodePageId id;
    uint32_t range_count;
    LeadByteRange ranges[CODE_PAGE_RANGES];
    char name[CODE_PAGE_NAME_BYTES];  // as the user or the system named it ("GBK", "CP936"); may be
                                      // ""
};

// The code page that a name gives ("GBK", "cp936", "936", "Shift_JIS", "big5-hkscs"), compared
// ignoring case, '-' and '_'. False for a name of no double-byte code page known here (UTF-8 and
// the single-byte ones included).
bool code_page_of_name(const char* name, size_t length, CodePage* code_page);

// The character set that a locale value names: the text after its first '.' and before any '@'.
// Sets *length and returns where it begins; nullptr (length 0) when the value has no '.'.
const char* locale_character_set(const char* locale, size_t* length);

// The code page of a locale value such as "zh_CN.GBK" (nullptr for none): the one its character
// set names, named as the locale writes it; CODE_PAGE_NONE (without lead bytes) for UTF-8, C,
// POSIX, ISO-8859-x, an unknown name or no name.
CodePage code_page_of_locale(const char* locale);

// The code page of a Windows code page number whose lead bytes the system gives as pairs of first
// and last byte, ended by a pair of zeros (as CPINFO holds them), named "CP<number>".
CodePage code_page_of_number(uint32_t number, const uint8_t* lead_byte_pairs, uint32_t pair_bytes);

// The code page that the system gives the process's text: the locale's (POSIX) or the ANSI code
// page (Windows).
CodePage code_page_of_system(const SystemCodePage& system);

// The number of a code page of an id, as Windows and IBM number them (936 for GBK); 0 for
// CODE_PAGE_NONE and CODE_PAGE_OTHER, which have none known here.
uint32_t code_page_number(CodePageId id);

// Makes code_page the one in force: its lead bytes those of the multibyte routines.
void use_code_page(const CodePage& code_page);

// The code page in force (CODE_PAGE_NONE, without a name, until one is used).
const CodePage& current_code_page();

// Makes the code page of the locale value the one in force.
void set_code_page_of_locale(const char* locale);

// Whether the pair is a character of the code page's common set: the characters its everyday text
// is made of (GBK: GB2312, its empty cells left out; UHC: KS X 1001), or for the code pages
// without such a core, any pair that is a character of it at all (Big5: no trail byte 0x80 to
// 0xA0, nor an empty cell of its symbols). Text in the code page is nearly always made of these
// alone; UTF-8 read as the code page nearly never is.
bool in_common_set(CodePageId id, uint8_t lead, uint8_t trail);
