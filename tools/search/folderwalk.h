// Walks one folder for the files whose names fit one mask, and its subfolders depth first when
// asked: the walk of the multi-file search and of the fast finder.
//
// Hidden entries (names beginning with ".") are left out. Only regular files are reported, so a
// FIFO, device or socket is never opened. Symbolic links are followed, but a folder that is
// already being walked higher up (a link loop) is not entered again. Entries come in byte order of
// their names, files of a folder before its subfolders. Runs on the caller's thread: OnFile,
// OnFiles and Stopped are called there only. With subfolders, a few helper threads list the
// folders ahead of the walk (TFolderLister), and other threads of the caller's may help them
// (HelpAhead); the helpers have ended, and no one lists for the walk, when Walk returns.
#pragma once

#include "tools/search/folderlister.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

// True when a file name fits a mask: "*" any run, "?" any one character, case counts (file names
// on this system do). "*.*" and masks ending in ".*" also fit names without that extension, as
// the masks users type mean.
bool MatchFileMask(const QByteArray &name, const QByteArray &mask);

class TFolderWalk
{
public:
    // Asked before each file and each subfolder; true ends the walk.
    std::function<bool()> Stopped;
    // Each matching file, with its full path.
    std::function<void(const QString &path)> OnFile;
    // In place of OnFile: each folder's matching files at once, in the order OnFile would get
    // them (a listing with no files is not handed over). Stopped is then asked before each folder
    // rather than before each file; a caller that tests the files on other threads keeps the
    // listing for as long as they need its paths.
    std::function<void(std::shared_ptr<const TFolderLister::TListing> files)> OnFiles;
    bool Subfolders = false;
    // Threads listing folders ahead of the walk; 0 lists each folder when the walk enters it.
    int Listers = DefaultListers();
    static int DefaultListers();

    void Walk(const QString &folder, const QString &mask);
    // Lists one folder ahead of the walk on the calling thread, when one waits (see
    // TFolderLister::HelpOnce); false when none did or no walk runs. Any thread.
    bool HelpAhead();

private:
    bool walk(TFolderLister &lister, const TFolderLister::TFolderRef &folder);
    bool stopped() const { return Stopped && Stopped(); }

    std::mutex CurrentMutex;
    std::shared_ptr<TFolderLister> Current; // the running walk's lister
};
