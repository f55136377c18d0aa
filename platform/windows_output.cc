// Windows: messages and the run's text on their way out. Messages are UTF-8 in the programs; a
// console is written them as wide characters, and a file or pipe in the ANSI code page, as a user
// reads either. The run's text (the echo, a listing) goes to a file or pipe as it is, and to a
// console as the characters it is made of.
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/messages.h"
#include "platform/system.h"
#include "platform/windows_text.h"

namespace {

// Room for a message shown in a window.
const size_t REPORT_UNITS = 32 * 1024;

// Where standard error or standard output goes: a console, which is written wide characters, or
// a file or pipe, which is written bytes. Found at the first write.
struct Terminal {
    FILE* file;
    HANDLE console;  // nullptr when it is no console
    bool looked;
};

Terminal ErrorTerminal = {stderr, nullptr, false};
Terminal OutputTerminal = {stdout, nullptr, false};

HANDLE console_of(Terminal* terminal) {
    if (!terminal->looked) {
        terminal->looked = true;
        HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(terminal->file)));
        DWORD mode = 0;
        bool console = handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
        terminal->console = console ? handle : nullptr;
    }
    return terminal->console;
}

// The code page of the run's text, and that of the echo and listings: the ANSI code page until
// the run names another.
uint32_t CodePage = CP_ACP;
uint32_t TextCodePage = CP_ACP;

// Units converted and written at a time.
const size_t CONSOLE_UNITS = 4096;

bool write_console(HANDLE console, const wchar_t* wide, size_t units) {
    while (units > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, wide, static_cast<DWORD>(units), &written, nullptr) ||
            written == 0) {
            return false;
        }
        wide += written;
        units -= written;
    }
    return true;
}

// A message to a console, as wide characters. The run-time's buffer of the stream goes first, so
// that what was written before stays before; a console that takes no wide characters (none that
// is open) is written the bytes, and the stream tells the failure.
void write_message_to_console(Terminal* terminal, const char* text, size_t length) {
    static wchar_t wide[CONSOLE_UNITS];
    fflush(terminal->file);
    while (length > 0) {
        size_t units = 0;
        size_t taken = message_to_wide(text, length, CodePage, wide, CONSOLE_UNITS, &units);
        if (taken == 0 || !write_console(terminal->console, wide, units)) {
            fwrite(text, 1, length, terminal->file);
            return;
        }
        text += taken;
        length -= taken;
    }
}

void write_message(Terminal* terminal, const char* text, size_t length) {
    if (console_of(terminal) != nullptr) {
        write_message_to_console(terminal, text, length);
        return;
    }
    static char bytes[CONSOLE_UNITS];
    while (length > 0) {
        size_t written = 0;
        size_t taken = message_to_ansi(text, length, CodePage, bytes, sizeof bytes, &written);
        if (taken == 0) {
            return;
        }
        fwrite(bytes, 1, written, terminal->file);
        text += taken;
        length -= taken;
    }
}

// The run's text to a console, as wide characters. A character that a write cuts short waits in
// Held for the bytes of the next write that finish it: the echo of a long line comes in pieces.
struct HeldBytes {
    char bytes[4];
    size_t length;
};

HeldBytes Held = {};

bool write_text_to_console(HANDLE console, const char* text, size_t length) {
    static char joined[CONSOLE_UNITS + sizeof Held.bytes];
    static wchar_t wide[CONSOLE_UNITS + sizeof Held.bytes];
    fflush(stdout);
    while (length > 0) {
        size_t take = length < CONSOLE_UNITS ? length : CONSOLE_UNITS;
        memcpy(joined, Held.bytes, Held.length);
        memcpy(joined + Held.length, text, take);
        size_t total = Held.length + take;
        size_t units = 0;
        size_t done = text_to_wide(joined, total, TextCodePage, wide, total, &units);
        Held.length = total - done;
        memcpy(Held.bytes, joined + done, Held.length);
        if (!write_console(console, wide, units)) {
            return false;
        }
        text += take;
        length -= take;
    }
    return true;
}

}  // namespace

// Messages are UTF-8 here, whatever shows them: platform_write_error converts them.
void platform_message_code_set(char* name, size_t size) {
    snprintf(name, size, "%s", "UTF-8");
}

// Code pages that the system cannot convert leave the ANSI code page in their place.
void platform_use_code_page(uint32_t code_page, bool utf8_text) {
    CodePage = code_page != 0 && IsValidCodePage(code_page) ? code_page : CP_ACP;
    TextCodePage = utf8_text ? CP_UTF8 : CodePage;
}

void platform_write_error(const char* text, size_t length) {
    write_message(&ErrorTerminal, text, length);
}

void platform_write_answer(const char* text, size_t length) {
    write_message(&OutputTerminal, text, length);
}

// A file or pipe gets the bytes as they are: the user's file, in the run's code page or UTF-8. A
// console would show them in its own code page (chcp), which is seldom the run's and never
// UTF-8, so it is written the characters; one that takes no wide characters gets the bytes.
bool platform_write_output(const char* text, size_t length) {
    HANDLE console = console_of(&OutputTerminal);
    if (console != nullptr && write_text_to_console(console, text, length)) {
        return true;
    }
    return fwrite(text, 1, length, stdout) == length;
}

// A console that holds this process alone was made for it: the program was started from
// Explorer, and its window closes when it ends, before anyone can read the message there.
void platform_show_report(const char* caption, const char* text) {
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) == 1) {
        static wchar_t wide_text[REPORT_UNITS];
        wchar_t wide_caption[64];
        size_t units = 0;
        size_t length = strlen(text);
        size_t taken = message_to_wide(text, length, CodePage, wide_text, REPORT_UNITS - 1, &units);
        wide_text[units] = L'\0';
        if (taken < length) {
            wcscpy(wide_text + (units > 3 ? units - 3 : 0), L"...");
        }
        if (!wide_of_utf8(caption, wide_caption, 64)) {
            wide_caption[0] = L'\0';
        }
        MessageBoxW(nullptr, wide_text, wide_caption, 0);
    }
}
