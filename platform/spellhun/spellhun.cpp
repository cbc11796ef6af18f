// The spelling and thesaurus engines over hunspell and mythes, built as a module of their own that
// the program loads at its first spell check or thesaurus look-up (platform/spellengines.h).
#include "platform/spellengines.h"

#include <hunspell/hunspell.hxx>
#include <mythes.hxx>

namespace {

// Wraps one Hunspell object read from the given ".aff" and ".dic" paths; words pass through
// unchanged, in the dictionary's own encoding, and the caller converts them.
class THunspellDictionary final : public TDictionaryEngine
{
public:
    THunspellDictionary(const QByteArray &affFile, const QByteArray &dicFile)
        : FSpeller(affFile.constData(), dicFile.constData())
    {
    }
    std::string Encoding() const override { return FSpeller.get_dict_encoding(); }
    bool Spell(const std::string &word) override { return FSpeller.spell(word); }
    std::vector<std::string> Suggest(const std::string &word) override { return FSpeller.suggest(word); }

private:
    Hunspell FSpeller;
};

class TMythesThesaurus final : public TThesaurusEngine
{
public:
    TMythesThesaurus(const QByteArray &indexFile, const QByteArray &dataFile)
        : FThes(indexFile.constData(), dataFile.constData())
    {
    }
    std::string Encoding() const override
    {
        // A null encoding from the library comes back as an empty string.
        const char *encoding = const_cast<MyThes &>(FThes).get_th_encoding();
        return encoding ? encoding : "";
    }
    std::vector<TThesaurusEntry> Lookup(const std::string &word) override
    {
        std::vector<TThesaurusEntry> out;
        mentry *meanings = nullptr;
        // The library allocates an array of `count` meanings into `meanings`; a count of zero or
        // less gives an empty result.
        const int count = FThes.Lookup(word.c_str(), int(word.size()), &meanings);
        for (int i = 0; i < count; ++i) {
            TThesaurusEntry entry;
            // Null definitions or synonyms become empty strings, since a std::string cannot be
            // built from a null pointer.
            entry.Definition = meanings[i].defn ? meanings[i].defn : "";
            for (int s = 0; s < meanings[i].count; ++s)
                entry.Synonyms.emplace_back(meanings[i].psyns[s] ? meanings[i].psyns[s] : "");
            out.push_back(std::move(entry));
        }
        // Everything is copied into owned strings above, so the library's array can be freed here.
        if (meanings)
            FThes.CleanUpAfterLookup(&meanings, count);
        return out;
    }

private:
    MyThes FThes;
};

// Each open makes a new engine that owns its library object; the caller owns the engine.
class TLibraryEngines final : public TSpellEngines
{
public:
    std::unique_ptr<TDictionaryEngine> OpenDictionary(const QByteArray &affFile,
                                                      const QByteArray &dicFile) const override
    {
        return std::make_unique<THunspellDictionary>(affFile, dicFile);
    }
    std::unique_ptr<TThesaurusEngine> OpenThesaurus(const QByteArray &indexFile,
                                                    const QByteArray &dataFile) const override
    {
        return std::make_unique<TMythesThesaurus>(indexFile, dataFile);
    }
};

} // namespace

// The entry the program resolves by name: one static instance, built on the first call and kept to
// the end of the process.
extern "C" Q_DECL_EXPORT const TSpellEngines *zorSpellEngines()
{
    static const TLibraryEngines engines;
    return &engines;
}
