/* The transcript: one JSON object a line, appended to ORVANE_WEBVIEW2_TRANSCRIPT and on disk
 * as soon as it is written (the window may be killed at any moment); and the variables that
 * control the stand-in. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "standin.h"

/* INIT_ONCE makes the first caller on any thread read the variables and create the write lock
   exactly once. */
static INIT_ONCE settings_once = INIT_ONCE_STATIC_INIT;
static Mode mode = MODE_OK;
static wchar_t* transcript_path;
static wchar_t* script_path;
static CRITICAL_SECTION write_lock;

/* The first call returns the size needed, terminator included, and 0 is treated as an unset
   variable. The copy is malloc'd and the caller frees it. */
static wchar_t* variable(const wchar_t* name) {
    DWORD size = GetEnvironmentVariableW(name, NULL, 0);
    if (size == 0) return NULL;
    wchar_t* value = malloc(size * sizeof(wchar_t));
    GetEnvironmentVariableW(name, value, size);
    return value;
}

/* A missing or unrecognised mode leaves MODE_OK. The names are all distinct, so at most one
   comparison matches. The lock is created here so that line_end can enter it. */
static BOOL CALLBACK read_settings(PINIT_ONCE once, void* parameter, void** context) {
    (void)once, (void)parameter, (void)context;
    InitializeCriticalSection(&write_lock);
    wchar_t* value = variable(L"ORVANE_WEBVIEW2_MODE");
    if (value && wcscmp(value, L"no-runtime") == 0) mode = MODE_NO_RUNTIME;
    if (value && wcscmp(value, L"environment-fails") == 0) mode = MODE_ENVIRONMENT_FAILS;
    if (value && wcscmp(value, L"controller-fails") == 0) mode = MODE_CONTROLLER_FAILS;
    if (value && wcscmp(value, L"controller-fails-once") == 0) mode = MODE_CONTROLLER_FAILS_ONCE;
    if (value && wcscmp(value, L"add-script-fails") == 0) mode = MODE_ADD_SCRIPT_FAILS;
    free(value);
    transcript_path = variable(L"ORVANE_WEBVIEW2_TRANSCRIPT");
    script_path = variable(L"ORVANE_WEBVIEW2_SCRIPT");
    return TRUE;
}

static void settings(void) { InitOnceExecuteOnce(&settings_once, read_settings, NULL, NULL); }

Mode standin_mode(void) {
    settings();
    return mode;
}

const wchar_t* standin_script_path(void) {
    settings();
    return script_path;
}

/* Passing -1 makes the size include the terminator. If conversion fails, an empty string is
   returned rather than NULL, and the caller frees it either way. */
char* utf8_of(const wchar_t* text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
    char* out = malloc(size > 0 ? (size_t)size : 1);
    if (size <= 0 || !WideCharToMultiByte(CP_UTF8, 0, text, -1, out, size, NULL, NULL)) out[0] = '\0';
    return out;
}

wchar_t* wide_of(const char* utf8) {
    int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, NULL, 0);
    wchar_t* out = malloc((size > 0 ? (size_t)size : 1) * sizeof(wchar_t));
    if (size <= 0 || !MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out, size)) out[0] = L'\0';
    return out;
}

/* A NULL input gives NULL, and any other input gives a malloc'd copy including its terminator. */
wchar_t* wide_copy(const wchar_t* text) {
    if (!text) return NULL;
    size_t size = (wcslen(text) + 1) * sizeof(wchar_t);
    wchar_t* copy = malloc(size);
    memcpy(copy, text, size);
    return copy;
}

/* The copy uses CoTaskMemAlloc, following the COM rule that the receiver frees it with
   CoTaskMemFree. A NULL text is returned as an empty string. */
HRESULT task_string(const wchar_t* text, LPWSTR* out) {
    if (!out) return E_POINTER;
    if (!text) text = L"";
    size_t size = (wcslen(text) + 1) * sizeof(wchar_t);
    *out = CoTaskMemAlloc(size);
    if (!*out) return E_OUTOFMEMORY;
    memcpy(*out, text, size);
    return S_OK;
}

/* The buffer grows to twice the needed size and always keeps a terminator. For example, at size 10
   with capacity 12, adding 5 bytes needs 16 and grows to 32. */
static void append(Line* line, const char* bytes, size_t size) {
    if (line->size + size + 1 > line->capacity) {
        line->capacity = (line->size + size + 1) * 2;
        line->text = realloc(line->text, line->capacity);
    }
    memcpy(line->text + line->size, bytes, size);
    line->size += size;
    line->text[line->size] = '\0';
}

static void append_text(Line* line, const char* text) { append(line, text, strlen(text)); }

static void append_quoted(Line* line, const char* text) {
    append_text(line, "\"");
    for (const unsigned char* c = (const unsigned char*)text; *c; ++c) {
        char escaped[8];
        if (*c == '"' || *c == '\\') {
            escaped[0] = '\\', escaped[1] = (char)*c, escaped[2] = '\0';
            append_text(line, escaped);
        } else if (*c < 0x20) {
            snprintf(escaped, sizeof escaped, "\\u%04x", *c);
            append_text(line, escaped);
        } else {
            append(line, (const char*)c, 1);
        }
    }
    append_text(line, "\"");
}

/* Every key follows the "event" member that line_begin writes, so a leading comma is always valid. */
static void append_key(Line* line, const char* key) {
    append_text(line, ",");
    append_quoted(line, key);
    append_text(line, ":");
}

/* Starts a fresh buffer each time. Each line_begin must be followed by line_end, which writes and
   frees the buffer. */
void line_begin(Line* line, const char* event) {
    line->text = NULL, line->size = 0, line->capacity = 0;
    append_text(line, "{\"event\":");
    append_quoted(line, event);
}

void line_str(Line* line, const char* key, const char* utf8) {
    append_key(line, key);
    if (utf8) append_quoted(line, utf8);
    else append_text(line, "null");
}

void line_wstr(Line* line, const char* key, const wchar_t* text) {
    if (!text) {
        line_str(line, key, NULL);
        return;
    }
    char* utf8 = utf8_of(text);
    line_str(line, key, utf8);
    free(utf8);
}

void line_int(Line* line, const char* key, long long value) {
    char number[32];
    snprintf(number, sizeof number, "%lld", value);
    append_key(line, key);
    append_text(line, number);
}

void line_bool(Line* line, const char* key, BOOL value) {
    append_key(line, key);
    append_text(line, value ? "true" : "false");
}

/* Each line opens the file, appends, flushes and closes, so it is on disk before the call returns.
   The lock orders writers in this process, and the share flags let other processes read or delete
   the file meanwhile. If the open fails, the line is dropped, and with no transcript variable it
   is only freed. */
void line_end(Line* line) {
    append_text(line, "}\n");
    settings();
    if (transcript_path) {
        EnterCriticalSection(&write_lock);
        HANDLE file =
            CreateFileW(transcript_path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(file, line->text, (DWORD)line->size, &written, NULL);
            FlushFileBuffers(file);
            CloseHandle(file);
        }
        LeaveCriticalSection(&write_lock);
    }
    free(line->text);
    line->text = NULL;
}
