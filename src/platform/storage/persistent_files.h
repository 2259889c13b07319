#pragma once

namespace Platform {

// Where the data folder lives in a browser: a file system in memory, mirrored to the page's
// persistent storage. Sync copies it out; on the desktop the files are on the disk already and
// Sync does nothing.
class PersistentFiles {
public:
    PersistentFiles() = delete;

    // Starts copying the data folder to persistent storage; a sync asked for while one runs follows
    // it, so the last state always lands. Call after a commit and when the game pauses.
    static void Sync();
};

}  // namespace Platform
