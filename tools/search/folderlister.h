// Lists the folders of one depth-first folder walk, on a few helper threads ahead of the walk: a
// folder's subfolders become known when it is listed, and the helpers list them in the order the
// walk will enter them (nearest first) while the walk still reports the files before them.
//
// A listing is what the walk needs of a folder: whether it is entered at all, its fitting regular
// files (full paths) and its subfolders, each in byte order of the names, hidden names left out,
// links followed. A folder already on the path above it (a link loop) is not entered: each folder
// carries the (device, inode) ids of the folders above it, so a listing made ahead decides this as
// the walk itself would when it reaches the folder.
//
// Threads: Root and Take are called by the walk's thread only; the helpers touch nothing else of
// the walk. Take waits only for the folder the walk needs next; when no helper has begun it, the
// walk lists it itself, so the walk never waits for a helper busy elsewhere. The helpers stay a
// bounded distance ahead (MaxAhead folders and MaxAheadEntries names listed and not yet taken), so
// memory stays small on a huge tree. The destructor ends the helpers (each finishes at most the one
// folder it lists) and joins them: a stopped walk leaves no thread behind.
#pragma once

#include "platform/sidethread.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <sys/types.h>

class TFolderLister
{
public:
    static constexpr size_t MaxAhead = 256;
    static constexpr size_t MaxAheadEntries = 1 << 16;

    class TFolder; // one folder of the walk, listed or still to be listed
    using TFolderRef = std::shared_ptr<TFolder>;

    struct TListing
    {
        bool Entered = false; // false: gone, unreadable, not a folder, or a link loop
        // The full paths of the fitting regular files in the system's encoding, each ended by a
        // zero byte, one after another in one block: a folder of thousands of files costs one
        // allocation, and a search opens each path as it stands, without converting it.
        QByteArray Paths;
        std::vector<size_t> Starts;      // where each file's path begins in Paths
        std::vector<TFolderRef> Folders; // the subfolders (none unless subfolders are walked)
        size_t FolderLength = 0;          // every path begins with the folder's, "/" included

        size_t FileCount() const { return Starts.size(); }
        const char *FilePath(size_t i) const { return Paths.constData() + Starts[i]; }
        const char *FileNameIn(size_t i) const { return FilePath(i) + FolderLength; } // the name alone
        QString FileName(size_t i) const; // the full path as text
    };

    // fits: whether a file name fits the walk's mask (called on any thread). helpers: threads
    // listing ahead; 0 lists each folder on the walk's thread when it is taken.
    TFolderLister(std::function<bool(const char *name)> fits, bool subfolders, int helpers);
    ~TFolderLister();
    TFolderLister(const TFolderLister &) = delete;
    TFolderLister &operator=(const TFolderLister &) = delete;

    // The walk's first folder; path ends with "/".
    TFolderRef Root(const QByteArray &path);
    // The folder's listing, once: the walk takes each folder when it enters it.
    TListing Take(const TFolderRef &folder);
    // Lists the waiting folder the walk will enter first, on the calling thread, as a helper
    // would: a thread of the caller's with nothing else to do helps the walk on. False when there
    // was none (or no room ahead, or the lister is closed). Any thread, until Close.
    bool HelpOnce();
    // Ends and joins the helpers; HelpOnce lists nothing more. Called by the destructor too.
    void Close();

private:
    void list(TFolder &folder, TListing &listing) const;
    void publish(const TFolderRef &folder, TListing &&listing, size_t entries); // under Mutex
    void help();
    bool listAhead(std::unique_lock<std::mutex> &lock);
    bool roomAhead() const { return Ahead < MaxAhead && AheadEntries < MaxAheadEntries; }

    const std::function<bool(const char *)> Fits;
    const bool Subfolders;
    const int Helpers;
    std::vector<TSideThread> Threads; // started when the first subfolder is found

    std::mutex Mutex;
    std::condition_variable WorkReady; // a folder to list, room ahead again, or closing
    std::condition_variable Listed;    // a helper finished a listing, or found more to list
    std::vector<TFolderRef> Waiting;   // a heap: the folder the walk enters first on top
    size_t Ahead = 0;                  // folders a helper lists or has listed, not yet taken
    size_t AheadEntries = 0;           // names in the listings made ahead, not yet taken
    bool Closing = false;
};
