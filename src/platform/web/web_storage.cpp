// The state folder on IDBFS. IDBFS keeps a copy in memory and writes it to
// IndexedDB only when asked (FS.syncfs), so the folder is compared with what
// was last written after every frame: its files are a few bytes, so a
// snapshot of their contents is the cheapest test that cannot miss a change.
// A write counts once IndexedDB has completed its transaction; one it
// refused (quota, a private mode) is said once and tried again at the next
// change of the folder, not at every frame.
#include "platform/web/web_storage.h"

#include "platform/web/web_page.h"

#include <emscripten.h>

// clang-format off
EM_ASYNC_JS(int, storage_mount, (const char* dir_name), {
    const dir = UTF8ToString(dir_name);
    try { FS.mkdir(dir); } catch (e) { /* already there */ }
    // Without IndexedDB (some private modes and embedded browsers) the folder
    // stays in memory: IDBFS itself would stop the page.
    let usable = false;
    try { usable = typeof indexedDB !== 'undefined' && indexedDB !== null; } catch (e) { usable = false; }
    if (!usable) return 0;
    try { FS.mount(IDBFS, {}, dir); } catch (e) { return 0; }
    const loaded = await new Promise((resolve) => {
        try { FS.syncfs(true, (error) => resolve(!error)); } catch (e) { resolve(false); }
    });
    if (!loaded) {
        try { FS.unmount(dir); } catch (e) { /* left as it is */ }
        try { FS.mkdir(dir); } catch (e) { /* already there */ }
        return 0;
    }
    const snapshot = () => {
        const files = [];
        const walk = (path) => {
            for (const name of FS.readdir(path)) {
                if (name === '.' || name === '..') continue;
                const full = path + '/' + name;
                const stat = FS.stat(full);
                if (FS.isDir(stat.mode)) {
                    files.push(full + '/');
                    walk(full);
                } else {
                    files.push(full + ':' + Array.from(FS.readFile(full)).join(','));
                }
            }
        };
        walk(dir);
        return files.join('\n');
    };
    const storage = { written: snapshot(), refused: null, said: false, busy: false, again: false };
    storage.flush = () => {
        if (storage.busy) { storage.again = true; return; }
        const now = snapshot();
        if (now === storage.written || now === storage.refused) return;
        storage.busy = true;
        const finish = (error) => {
            storage.busy = false;
            if (error) {
                storage.refused = now;
                // Said once, however often it happens again.
                if (!storage.said) {
                    storage.said = true;
                    Module.velmoraPage.notice(['This browser did not keep', 'the last win: progress is not kept.']);
                }
            } else {
                storage.written = now;
                storage.refused = null;
            }
            if (storage.again) { storage.again = false; storage.flush(); }
        };
        try { FS.syncfs(false, finish); } catch (e) { finish(e); }
    };
    Module.velmoraStorage = storage;
    // A page that is hidden may be closed without another frame.
    addEventListener('pagehide', () => storage.flush());
    document.addEventListener('visibilitychange', () => { if (document.hidden) storage.flush(); });
    return 1;
});

EM_JS(void, storage_flush, (), {
    if (Module.velmoraStorage) Module.velmoraStorage.flush();
});
// clang-format on

bool web_storage_open() { return storage_mount(WEB_STATE_DIR) != 0; }

void web_storage_flush() { storage_flush(); }

void web_storage_said_unkept()
{
    web_page_notice("Progress cannot be kept", "in this browser.");
}

