// The player's files in the browser's own storage: a folder of the page's file
// system kept in IndexedDB, read back whole when the page starts and written
// out soon after anything in it changes (and once more when the page is hidden
// or left). Browsers that refuse storage (private modes) still play, with files
// that last as long as the page.
#pragma once

// The folder in the page's file system that the browser keeps.
constexpr const char* WEB_STATE_DIR = "/state";

// Mounts the folder and waits for what the browser kept of it. False when the
// browser has no storage for the page; the folder then lives in memory only.
bool web_storage_open();
// Starts writing the folder out when it changed since the last write and no
// write is under way; cheap when nothing changed. Called after every frame.
void web_storage_flush();
