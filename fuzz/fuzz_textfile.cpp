// Text files of every kind: any bytes load without harm, and a text that loaded without a notice
// saves back byte for byte (a final line end may be added and a final Ctrl-Z dropped, as loading
// always does). A notice is the only way the program may change what a file holds.
#include "engine/filekinds.h"
#include "engine/textfileeditor.h"
#include "fuzzcheck.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char arg0[] = "fuzz_textfile";
    static char *argv[] = {arg0, nullptr};
    static QApplication app(argc, argv);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ensureApplication();
    static QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes);
    }
    auto settings = std::make_shared<TTextFileSettings>();
    TTextFileEditor editor(nullptr, settings);
    editor.SetTrimWhiteSpace(false);
    bool notice = false;
    editor.OnLoadNotice = [&](TCustomTextFileEditor *, const QString &) { notice = true; };
    try {
        editor.LoadFromFile(in);
    } catch (const std::exception &) {
        return 0;
    }
    if (editor.Kind() == TFileKind::Binary || notice)
        return 0;
    QFile::remove(out);
    editor.SaveToFile(out);
    // A final Ctrl-Z ends a DOS or Mac text and is not kept; in a Unix text it is a character.
    QByteArray base = bytes;
    if (editor.Kind() != TFileKind::Unix && base.endsWith('\x1a'))
        base.chop(1);
    const QByteArray saved = readAll(out);
    const QByteArray lineEnd = KindLineEnd(editor.Kind());
    FUZZ_CHECK(saved == base || saved == base + lineEnd);
    return 0;
}
