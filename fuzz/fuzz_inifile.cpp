// INI files: any bytes read without harm; a value written is read back as written after the
// file is saved and read again, and every other value is unchanged.
#include "fuzzcheck.h"
#include "platform/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// The directory is static, so every run in one process reuses the same path, and each run
// truncates the file before writing the new input; the directory lives until the process ends.
QString tempFile()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("fuzz.ini"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = tempFile();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    // Each entry joins section, key and value with '\x01', so two readings compare as flat string
    // lists, in the order the reader lists them.
    QStringList before;
    {
        // The inner scope destroys this reader before the file is read again, so the values below
        // come from the saved file on disk rather than from memory.
        TIniFile ini(path);
        for (const QString &section : ini.ReadSections())
            for (const QString &key : ini.ReadSection(section))
                before << section + QLatin1Char('\x01') + key + QLatin1Char('\x01')
                              + ini.ReadString(section, key, QString());
        ini.WriteString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"), QStringLiteral("value 1"));
        FUZZ_CHECK(ini.UpdateFile());
    }
    TIniFile again(path);
    FUZZ_CHECK(again.ReadString(QStringLiteral("FuzzSection"), QStringLiteral("FuzzKey"), QString())
               == QStringLiteral("value 1"));
    QStringList after;
    // Entries for FuzzSection/FuzzKey, matched without regard to case, are left out here and
    // removed from before below, so an input that already held that key in any spelling does not
    // make the lists differ.
    for (const QString &section : again.ReadSections()) {
        for (const QString &key : again.ReadSection(section)) {
            if (section.compare(QStringLiteral("FuzzSection"), Qt::CaseInsensitive) == 0
                && key.compare(QStringLiteral("FuzzKey"), Qt::CaseInsensitive) == 0)
                continue;
            after << section + QLatin1Char('\x01') + key + QLatin1Char('\x01')
                         + again.ReadString(section, key, QString());
        }
    }
    before.erase(std::remove_if(before.begin(), before.end(),
                                [](const QString &e) {
                                    const QStringList p = e.split(QLatin1Char('\x01'));
                                    return p[0].compare(QStringLiteral("FuzzSection"), Qt::CaseInsensitive) == 0
                                        && p[1].compare(QStringLiteral("FuzzKey"), Qt::CaseInsensitive) == 0;
                                }),
                 before.end());
    // Equal lists also require that the saved file lists its sections and keys in the same order
    // as the first reading did.
    FUZZ_CHECK(before == after);
    return 0;
}
