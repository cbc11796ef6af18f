/*
 * Spelling checks, suggestions and thesaurus lookups over engines that come from a separate
 * module, which TSpellEngines::Get resolves once per process. TSpellChecker opens one engine for
 * each main dictionary whose .dic and .aff files both exist. It also keeps a set of user words,
 * read from the user files and the add-to file. Check and Suggest look at the in-memory sets first
 * and then at each dictionary in order, converting text to and from that dictionary's encoding
 * through TDictCodec. Add rewrites the whole add-to list with the new word at its end. TThesaurus
 * opens an index and data file pair and looks a word up as given, then in lower case.
 */
#include "platform/spell.h"

#include "platform/paths.h"
#include "platform/safewrite.h"
#include "platform/spellengines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

// Text in a dictionary's own encoding. Unknown encodings are read as Latin-1, which keeps every
// byte.
class TDictCodec
{
public:
    // An empty name or "UTF-8" in any case means UTF-8. Another name is used only when Qt has both
    // an encoder and a decoder for it; otherwise Latin-1 is used.
    explicit TDictCodec(const QString &encoding)
    {
        const QByteArray name = encoding.trimmed().toLatin1();
        auto enc = QStringEncoder(name.constData());
        auto dec = QStringDecoder(name.constData());
        FUtf8 = name.compare("UTF-8", Qt::CaseInsensitive) == 0 || name.isEmpty();
        if (!FUtf8 && enc.isValid() && dec.isValid()) {
            FEncoder = std::move(enc);
            FDecoder = std::move(dec);
            FOther = true;
        }
    }
    std::string encode(const QString &s)
    {
        if (FUtf8)
            return s.toStdString();
        if (FOther) {
            const QByteArray b = FEncoder.encode(s);
            return std::string(b.constData(), size_t(b.size()));
        }
        // toLatin1 turns a character outside Latin-1 into '?', so encodable fails for such a word.
        const QByteArray b = s.toLatin1();
        return std::string(b.constData(), size_t(b.size()));
    }
    QString decode(const std::string &s)
    {
        if (FUtf8)
            return QString::fromStdString(s);
        if (FOther)
            return FDecoder.decode(QByteArrayView(s.data(), qsizetype(s.size())));
        return QString::fromLatin1(s.data(), qsizetype(s.size()));
    }
    // The text survives the round trip (a word the dictionary cannot spell is never in it).
    bool encodable(const QString &s) { return decode(encode(s)) == s; }

private:
    bool FUtf8 = true;
    bool FOther = false;
    QStringEncoder FEncoder;
    QStringDecoder FDecoder;
};

// "words.dic" and "words.DIC" give "words.aff"; a name without ".dic" simply gets ".aff" appended.
QString affOf(const QString &dicFile)
{
    QString aff = dicFile;
    if (aff.endsWith(QLatin1String(".dic"), Qt::CaseInsensitive))
        aff.chop(4);
    return aff + QStringLiteral(".aff");
}

} // namespace

const TSpellEngines *TSpellEngines::Get()
{
    // The lambda runs once, so a module that fails to load is warned about once and never tried
    // again.
    static const TSpellEngines *const engines = [] {
        QLibrary library(Paths::ModuleFile(QStringLiteral("zorspellhun"))); // stays loaded: the engines live in it
        using TEntry = const TSpellEngines *(*)();
        if (const auto entry = reinterpret_cast<TEntry>(library.resolve("zorSpellEngines")))
            return entry();
        qWarning("The spelling dictionaries and the thesaurus cannot be used: %s", qPrintable(library.errorString()));
        return static_cast<const TSpellEngines *>(nullptr);
    }();
    return engines;
}

struct TSpellChecker::TDict
{
    std::unique_ptr<TDictionaryEngine> Speller;
    TDictCodec Codec;
    // Speller is declared before Codec, so it is already set when Codec's initializer reads its
    // encoding; swapping the two fields would read an empty pointer.
    explicit TDict(std::unique_ptr<TDictionaryEngine> speller)
        : Speller(std::move(speller)), Codec(QString::fromStdString(Speller->Encoding()))
    {
    }
};

TSpellChecker::TSpellChecker(const TSpellDictionaries &dictionaries) : FAddToFile(dictionaries.AddToFile)
{
    for (const QString &dic : dictionaries.MainFiles) {
        const QString aff = affOf(dic);
        // A dictionary missing either file is skipped without a message.
        if (!QFileInfo(dic).isFile() || !QFileInfo(aff).isFile())
            continue;
        // When the engines cannot be had, no dictionary opens and only the user words count.
        if (const TSpellEngines *engines = TSpellEngines::Get())
            FDicts.push_back(std::make_unique<TDict>(engines->OpenDictionary(QFile::encodeName(aff), QFile::encodeName(dic))));
    }
    QStringList userFiles = dictionaries.UserFiles;
    // The add-to file is read too, so words added in earlier runs are accepted; it is listed once
    // even when it is also a user file.
    if (!FAddToFile.isEmpty() && !userFiles.contains(FAddToFile))
        userFiles << FAddToFile;
    for (const QString &name : userFiles) {
        QFile f(name);
        // An unreadable or missing user file is skipped.
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!f.atEnd()) {
            // One word per line, read as UTF-8 and trimmed; blank lines are dropped.
            const QString w = QString::fromUtf8(f.readLine()).trimmed();
            if (!w.isEmpty())
                FUserWords.insert(w);
        }
    }
}

TSpellChecker::~TSpellChecker() = default;

bool TSpellChecker::Check(const QString &word) const
{
    // An empty word counts as spelled correctly.
    if (word.isEmpty() || FIgnoreAll.contains(word) || FUserWords.contains(word))
        return true;
    // A digit anywhere in the word is enough, so "A4" and "x2y" pass.
    if (IgnoreNumbers && std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }))
        return true;
    // The word must have no lower-case letter and at least one cased letter: "NASA" passes, "-"
    // does not.
    if (IgnoreUpperCase && word.toUpper() == word && word.toLower() != word)
        return true;
    // Any one dictionary accepting the word is enough; a dictionary whose encoding cannot hold the
    // word is passed over.
    for (const auto &d : FDicts)
        if (d->Codec.encodable(word) && d->Speller->Spell(d->Codec.encode(word)))
            return true;
    return false;
}

QStringList TSpellChecker::Suggest(const QString &word) const
{
    QStringList out;
    for (const auto &d : FDicts) {
        if (d->Codec.encodable(word))
            for (const std::string &s : d->Speller->Suggest(d->Codec.encode(word)))
                out << d->Codec.decode(s);
        // Suggestions come from the first dictionary that has any: if the first gives none and the
        // second gives some, the second's are returned. SuggestPrimaryOnly stops after the first
        // dictionary even when it gave none.
        if (!out.isEmpty() || SuggestPrimaryOnly)
            break;
    }
    return out;
}

bool TSpellChecker::Add(const QString &word)
{
    FAddError.clear();
    if (word.isEmpty())
        return false;
    FUserWords.insert(word);
    // Without an add-to file the word is kept for this checker only, and false comes back with no
    // error text.
    if (FAddToFile.isEmpty())
        return false;
    // The list is the user's and may be shared by several configurations: it keeps its identity,
    // and a failed write leaves it as it was rather than with half a word at its end.
    QByteArray all;
    QFile f(FAddToFile);
    // A missing list starts out empty and is created by the write.
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            return failAdd(f.errorString());
        all = f.readAll();
        if (f.error() != QFileDevice::NoError)
            return failAdd(f.errorString());
        f.close();
    }
    all += word.toUtf8() + '\n';
    // A failed write leaves its message in FAddError.
    return WriteFileSafely(FAddToFile, all, &FAddError);
}

bool TSpellChecker::failAdd(const QString &why)
{
    // Used only for read failures; the path is shown with the platform's separators.
    FAddError = QStringLiteral("Unable to read %1: %2").arg(QDir::toNativeSeparators(FAddToFile), why);
    return false;
}

// ---- Thesaurus ----------------------------------------------------------------------------------

QString TThesaurus::DefaultIndexFile()
{
    // A non-empty ZORVEK_THESAURUS overrides the built-in path.
    const QString overridden = qEnvironmentVariable("ZORVEK_THESAURUS");
    return overridden.isEmpty() ? QStringLiteral("/usr/share/mythes/th_en_US_v2.idx") : overridden;
}

// "th.idx" gives "th.dat"; a name without ".idx" gets ".dat" appended.
static QString datOf(const QString &indexFile)
{
    QString dat = indexFile;
    if (dat.endsWith(QLatin1String(".idx"), Qt::CaseInsensitive))
        dat.chop(4);
    return dat + QStringLiteral(".dat");
}

bool TThesaurus::Available(const QString &indexFile)
{
    return QFileInfo(indexFile).isFile() && QFileInfo(datOf(indexFile)).isFile();
}

TThesaurus::TThesaurus(const QString &indexFile)
{
    // The engines are fetched only when both files exist; otherwise FThes stays empty and Lookup
    // returns nothing.
    const TSpellEngines *engines = Available(indexFile) ? TSpellEngines::Get() : nullptr;
    if (!engines)
        return;
    FThes = engines->OpenThesaurus(QFile::encodeName(indexFile), QFile::encodeName(datOf(indexFile)));
    FEncoding = QString::fromStdString(FThes->Encoding());
}

TThesaurus::~TThesaurus() = default;

std::vector<TThesaurus::TMeaning> TThesaurus::Lookup(const QString &word) const
{
    std::vector<TMeaning> out;
    if (!FThes || word.isEmpty())
        return out;
    // The codec is built again on each lookup from the stored encoding name.
    TDictCodec codec(FEncoding);
    // The lower-case form is tried only when the word as given found nothing: "Happy" falls back
    // to "happy".
    for (const QString &tried : {word, word.toLower()}) {
        if (!codec.encodable(tried))
            continue;
        for (const TThesaurusEntry &entry : FThes->Lookup(codec.encode(tried))) {
            TMeaning m;
            m.Definition = codec.decode(entry.Definition);
            for (const std::string &synonym : entry.Synonyms) {
                const QString syn = codec.decode(synonym);
                // Empty and repeated synonyms are dropped, and the rest keep their order.
                if (!syn.isEmpty() && !m.Synonyms.contains(syn))
                    m.Synonyms << syn;
            }
            out.push_back(std::move(m));
        }
        if (!out.empty())
            break;
    }
    return out;
}
