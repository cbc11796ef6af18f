#include "tools/search/folderwalk.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>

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

void TFolderWalk::Walk(const QString &folder, const QString &mask)
{
    QByteArray root = QFile::encodeName(folder);
    if (!root.endsWith('/'))
        root += '/';
    std::vector<std::pair<dev_t, ino_t>> path;
    const TMaskMatcher matcher(QFile::encodeName(mask));
    walk(root, matcher, path);
}

// False when the walk was stopped.
bool TFolderWalk::walk(const QByteArray &folder, const TMaskMatcher &mask,
                       std::vector<std::pair<dev_t, ino_t>> &path)
{
    struct stat self;
    if (::stat(folder.constData(), &self) != 0)
        return true;
    const std::pair<dev_t, ino_t> id{self.st_dev, self.st_ino};
    if (std::find(path.begin(), path.end(), id) != path.end())
        return true;

    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return true;
    std::vector<QByteArray> files, folders;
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
            if (mask.Matches(e->d_name))
                files.emplace_back(e->d_name);
        } else if (S_ISDIR(mode) && Subfolders) {
            folders.push_back(QByteArray(e->d_name));
        }
    }
    ::closedir(dir);
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());

    for (const QByteArray &name : files) {
        if (stopped())
            return false;
        if (OnFile)
            OnFile(QFile::decodeName(folder + name));
    }
    path.push_back(id);
    for (const QByteArray &name : folders) {
        if (stopped() || !walk(folder + name + '/', mask, path)) {
            path.pop_back();
            return false;
        }
    }
    path.pop_back();
    return true;
}
