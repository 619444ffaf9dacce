// The clipboard as Unicode text: the game's UTF-8 in and out.
#include "platform/win32/win32_clipboard.h"

#include <windows.h>

#include <cstring>

// Both functions convert in two calls, the first to measure the text and the second to fill a
// buffer of that size, and close the clipboard once they have opened it.
void win32_clipboard_set(const char* text)
{
    if (!text || !OpenClipboard(nullptr)) return;
    EmptyClipboard();
    int wide = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    // The length of -1 counts the closing zero too, so "abc" gives 4 and asks for 8 bytes;
    // SetClipboardData needs movable memory.
    HGLOBAL memory = wide > 0 ? GlobalAlloc(GMEM_MOVEABLE, (size_t)wide * sizeof(wchar_t)) : nullptr;
    if (memory) {
        wchar_t* into = (wchar_t*)GlobalLock(memory);
        MultiByteToWideChar(CP_UTF8, 0, text, -1, into, wide);
        GlobalUnlock(memory);
        // The clipboard owns the memory once it takes it.
        if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    }
    CloseClipboard();
}

std::string win32_clipboard_get()
{
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t* wide = data ? (const wchar_t*)GlobalLock(data) : nullptr;
    if (wide) {
        int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
        // A count of 1 is the closing zero alone, so the text stays empty; 4 makes a string of 3.
        if (bytes > 1) {
            text.resize((size_t)bytes - 1);
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), bytes, nullptr, nullptr);
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}
