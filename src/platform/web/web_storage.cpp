// The state folder on IDBFS. IDBFS keeps a copy in memory and writes it to
// IndexedDB only when asked (FS.syncfs), so the folder is compared with what
// was last written after every frame: its files are a few bytes, so a
// snapshot of their contents is the cheapest test that cannot miss a change.
#include "platform/web/web_storage.h"

#include <emscripten.h>

// clang-format off
EM_ASYNC_JS(int, storage_mount, (const char* dir_name), {
    const dir = UTF8ToString(dir_name);
    try { FS.mkdir(dir); } catch (e) { /* already there */ }
    FS.mount(IDBFS, {}, dir);
    const loaded = await new Promise((resolve) => FS.syncfs(true, (error) => resolve(!error)));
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
    const storage = { written: snapshot(), busy: false, again: false };
    storage.flush = () => {
        if (storage.busy) { storage.again = true; return; }
        const now = snapshot();
        if (now === storage.written) return;
        storage.busy = true;
        FS.syncfs(false, (error) => {
            storage.busy = false;
            if (!error) storage.written = now;
            if (storage.again) { storage.again = false; storage.flush(); }
        });
    };
    Module.velmoraStorage = storage;
    // A page that is hidden may be closed without another frame.
    addEventListener('pagehide', () => storage.flush());
    document.addEventListener('visibilitychange', () => { if (document.hidden) storage.flush(); });
    return loaded ? 1 : 0;
});

EM_JS(void, storage_flush, (), {
    if (Module.velmoraStorage) Module.velmoraStorage.flush();
});
// clang-format on

bool web_storage_open() { return storage_mount(WEB_STATE_DIR) != 0; }

void web_storage_flush() { storage_flush(); }
