#include "tools/search/folderlister.h"

#include <QFile>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The ids of a folder and of every folder above it on the walk's path.
struct TIdChain
{
    dev_t Dev;
    ino_t Ino;
    std::shared_ptr<const TIdChain> Up;
};

bool onChain(const TIdChain *chain, dev_t dev, ino_t ino)
{
    for (; chain; chain = chain->Up.get())
        if (chain->Dev == dev && chain->Ino == ino)
            return true;
    return false;
}

} // namespace

QString TFolderLister::TListing::FileName(size_t i) const
{
    return QFile::decodeName(FilePath(i));
}

class TFolderLister::TFolder
{
public:
    enum class TState { Waiting, Listing, Listed, Taken };

    std::vector<uint32_t> Key; // the positions of the folder and those above it: the walk's order
    QByteArray Path;           // ends with "/"
    std::shared_ptr<const TIdChain> Above;
    TState State = TState::Waiting;
    bool ListedAhead = false; // counted in Ahead while listed and not taken
    size_t Entries = 0;
    TListing Listing;
};

namespace {

// The heap's order: the folder the walk enters first on top.
bool laterInWalk(const TFolderLister::TFolderRef &a, const TFolderLister::TFolderRef &b);

} // namespace

TFolderLister::TFolderLister(std::function<bool(const char *)> fits, bool subfolders, int helpers)
    : Fits(std::move(fits)), Subfolders(subfolders), Helpers(subfolders ? std::max(0, helpers) : 0)
{
}

TFolderLister::~TFolderLister()
{
    Close();
}

void TFolderLister::Close()
{
    std::vector<TSideThread> threads;
    {
        std::lock_guard lock(Mutex);
        Closing = true;
        threads.swap(Threads);
    }
    WorkReady.notify_all();
    for (TSideThread &t : threads)
        t.join();
}

bool TFolderLister::HelpOnce()
{
    std::unique_lock lock(Mutex);
    if (Closing || !listAhead(lock))
        return false;
    Listed.notify_all();
    return true;
}

TFolderLister::TFolderRef TFolderLister::Root(const QByteArray &path)
{
    auto root = std::make_shared<TFolder>();
    root->Path = path;
    return root;
}

TFolderLister::TListing TFolderLister::Take(const TFolderRef &folder)
{
    std::unique_lock lock(Mutex);
    if (folder->State == TFolder::TState::Waiting) {
        // No helper has begun it: listed here at once rather than waiting for one.
        folder->State = TFolder::TState::Listing;
        lock.unlock();
        TListing listing;
        list(*folder, listing);
        lock.lock();
        size_t entries = listing.FileCount() + listing.Folders.size();
        publish(folder, std::move(listing), entries);
    }
    // A helper lists it: rather than sleep until it is done, the walk lists the next folder
    // waiting, as a helper would.
    while (folder->State != TFolder::TState::Listed) {
        if (!listAhead(lock))
            Listed.wait(lock, [&] { return folder->State == TFolder::TState::Listed || (!Waiting.empty() && roomAhead()); });
    }
    folder->State = TFolder::TState::Taken;
    if (folder->ListedAhead) {
        --Ahead;
        AheadEntries -= folder->Entries;
        WorkReady.notify_one();
    }
    return std::move(folder->Listing);
}

void TFolderLister::publish(const TFolderRef &folder, TListing &&listing, size_t entries)
{
    folder->Entries = entries;
    if (folder->ListedAhead)
        AheadEntries += entries;
    if (Helpers > 0 && !listing.Folders.empty()) {
        for (const TFolderRef &sub : listing.Folders) {
            Waiting.push_back(sub);
            std::push_heap(Waiting.begin(), Waiting.end(), laterInWalk);
        }
        while (int(Threads.size()) < Helpers && !Closing)
            Threads.emplace_back([this] { help(); });
        WorkReady.notify_all();
    }
    folder->Listing = std::move(listing);
    folder->State = TFolder::TState::Listed;
}

void TFolderLister::help()
{
    std::unique_lock lock(Mutex);
    for (;;) {
        WorkReady.wait(lock, [&] { return Closing || (!Waiting.empty() && roomAhead()); });
        if (Closing)
            return;
        if (listAhead(lock))
            Listed.notify_all();
    }
}

// Lists the waiting folder the walk will enter first, when there is room ahead; false when none
// was listed. Called and returns with the lock held; lists with it released.
bool TFolderLister::listAhead(std::unique_lock<std::mutex> &lock)
{
    while (!Waiting.empty() && roomAhead()) {
        std::pop_heap(Waiting.begin(), Waiting.end(), laterInWalk);
        const TFolderRef folder = std::move(Waiting.back());
        Waiting.pop_back();
        if (folder->State != TFolder::TState::Waiting)
            continue; // the walk came to it first and listed it itself
        folder->State = TFolder::TState::Listing;
        folder->ListedAhead = true;
        ++Ahead;
        lock.unlock();
        TListing listing;
        list(*folder, listing);
        const size_t entries = listing.FileCount() + listing.Folders.size();
        lock.lock();
        publish(folder, std::move(listing), entries);
        return true;
    }
    return false;
}

// Opens, checks, reads and sorts one folder; touches nothing shared.
void TFolderLister::list(TFolder &folder, TListing &listing) const
{
    const int fd = ::open(folder.Path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat self;
    if (::fstat(fd, &self) != 0 || onChain(folder.Above.get(), self.st_dev, self.st_ino)) {
        ::close(fd);
        return;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    // The fitting names, each ended by a zero byte, and where each begins.
    QByteArray names;
    std::vector<size_t> starts;
    std::vector<QByteArray> folders;
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        // The entry's type as the folder lists it spares a lookup per entry; a link (followed to
        // what it names) or a file system that does not tell the type is asked about by name,
        // relative to the open folder.
        mode_t mode;
        if (e->d_type == DT_REG) {
            mode = S_IFREG;
        } else if (e->d_type == DT_DIR) {
            mode = S_IFDIR;
        } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(::dirfd(dir), e->d_name, &st, 0) != 0)
                continue; // a dangling link
            mode = st.st_mode;
        } else {
            continue; // a FIFO, device or socket
        }
        if (S_ISREG(mode)) {
            if (Fits(e->d_name)) {
                starts.push_back(size_t(names.size()));
                names.append(e->d_name, qsizetype(std::strlen(e->d_name)) + 1);
            }
        } else if (S_ISDIR(mode) && Subfolders) {
            folders.emplace_back(e->d_name);
        }
    }
    ::closedir(dir);
    // strcmp compares bytes as unsigned, as QByteArray's order (the folders') does.
    const char *base = names.constData();
    std::sort(starts.begin(), starts.end(), [base](size_t a, size_t b) { return std::strcmp(base + a, base + b) < 0; });
    std::sort(folders.begin(), folders.end());

    listing.Entered = true;
    listing.FolderLength = size_t(folder.Path.size());
    listing.Paths.reserve(qsizetype(starts.size()) * folder.Path.size() + names.size());
    listing.Starts.reserve(starts.size());
    for (const size_t at : starts) {
        listing.Starts.push_back(size_t(listing.Paths.size()));
        listing.Paths += folder.Path;
        listing.Paths.append(base + at, qsizetype(std::strlen(base + at)) + 1);
    }
    if (folders.empty())
        return;
    auto chain = std::make_shared<const TIdChain>(TIdChain{self.st_dev, self.st_ino, folder.Above});
    listing.Folders.reserve(folders.size());
    for (size_t i = 0; i < folders.size(); ++i) {
        auto sub = std::make_shared<TFolder>();
        sub->Key.reserve(folder.Key.size() + 1);
        sub->Key = folder.Key;
        sub->Key.push_back(uint32_t(i));
        sub->Path = folder.Path + folders[i] + '/';
        sub->Above = chain;
        listing.Folders.push_back(std::move(sub));
    }
}

namespace {

bool laterInWalk(const TFolderLister::TFolderRef &a, const TFolderLister::TFolderRef &b)
{
    return a->Key > b->Key;
}

} // namespace
