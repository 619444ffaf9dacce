// The player's files in the browser's own storage: a folder of the page's file
// system kept in IndexedDB, read back whole when the page starts and written
// out soon after anything in it changes (and once more when the page is hidden
// or left). Browsers that have no storage or refuse it (private modes, a full
// quota) still play, with files that last as long as the page, and the page
// says so once.
#pragma once

// The folder in the page's file system that the browser keeps.
constexpr const char* WEB_STATE_DIR = "/state";

// Mounts the folder and waits for what the browser kept of it. False when the
// browser has no IndexedDB or will not open it; the folder then lives in
// memory only.
bool web_storage_open();
// Says, in the page, that progress cannot be kept in this browser.
void web_storage_said_unkept();
// Starts writing the folder out when it changed since the last write and no
// write is under way; cheap when nothing changed. Called after every frame.
// A refused write is said once in the page and tried again when the folder
// next changes.
void web_storage_flush();
