#include "tools/search/folderwalk.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstring>

#include <fnmatch.h>

namespace {

// The pattern for fnmatch: only "*" and "?" are wildcards, so a bracket or a backslash in a mask is
// the name's own character (a file named "report[1].txt" is found by its name).
QByteArray globOf(QByteArrayView mask)
{
    QByteArray glob;
    glob.reserve(mask.size() * 2);
    for (char c : mask) {
        if (c == '[' || c == '\\')
            glob += '\\';
        glob += c;
    }
    return glob;
}

} // namespace

// A mask made ready once for the names of a whole walk.
class TMaskMatcher
{
public:
    explicit TMaskMatcher(const QByteArray &mask)
        : All(mask == "*" || mask == "*.*"), Glob(globOf(mask)), NoExtension(mask.endsWith(".*")),
          Stem(NoExtension ? globOf(QByteArrayView(mask).first(mask.size() - 2)) : QByteArray())
    {
    }
    bool Matches(const char *name) const
    {
        if (All || fnmatch(Glob.constData(), name, 0) == 0)
            return true;
        return NoExtension && !std::strchr(name, '.') && fnmatch(Stem.constData(), name, 0) == 0;
    }

private:
    bool All; // every name fits
    QByteArray Glob;
    bool NoExtension; // "name.*" also fits "name"
    QByteArray Stem;
};

bool MatchFileMask(const QByteArray &name, const QByteArray &mask)
{
    return TMaskMatcher(mask).Matches(name.constData());
}

int TFolderWalk::DefaultListers()
{
    // Folder reads gain little past a few threads, and the file tests need the processors: a few
    // keep the walk fed.
    // The processors this process may run on (its affinity, which a container or a pinned
    // process narrows), not every one the machine has.
    const int cores = QThread::idealThreadCount();
    return std::clamp(cores / 2 - 1, 0, 3);
}

void TFolderWalk::Walk(const QString &folder, const QString &mask)
{
    QByteArray root = QFile::encodeName(folder);
    if (!root.endsWith('/'))
        root += '/';
    // Shared with the threads that help it on (HelpAhead) for as long as they list a folder;
    // closed here, so that no thread of it outlives the walk.
    const TMaskMatcher matcher(QFile::encodeName(mask));
    const auto lister = std::make_shared<TFolderLister>(
        [matcher](const char *name) { return matcher.Matches(name); }, Subfolders, Listers);
    {
        std::lock_guard lock(CurrentMutex);
        Current = lister;
    }
    walk(*lister, lister->Root(root));
    {
        std::lock_guard lock(CurrentMutex);
        Current.reset();
    }
    lister->Close();
}

bool TFolderWalk::HelpAhead()
{
    std::shared_ptr<TFolderLister> lister;
    {
        std::lock_guard lock(CurrentMutex);
        lister = Current;
    }
    return lister && lister->HelpOnce();
}

// False when the walk was stopped.
bool TFolderWalk::walk(TFolderLister &lister, const TFolderLister::TFolderRef &folder)
{
    TFolderLister::TListing listing = lister.Take(folder);
    const std::vector<TFolderLister::TFolderRef> folders = std::move(listing.Folders);
    if (OnFiles) {
        if (listing.FileCount() > 0)
            OnFiles(std::make_shared<const TFolderLister::TListing>(std::move(listing)));
    } else {
        for (size_t i = 0; i < listing.FileCount(); ++i) {
            if (stopped())
                return false;
            if (OnFile)
                OnFile(listing.FileName(i));
        }
    }
    for (const TFolderLister::TFolderRef &sub : folders)
        if (stopped() || !walk(lister, sub))
            return false;
    return true;
}
