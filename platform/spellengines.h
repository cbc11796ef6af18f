#pragma once
// The spelling and thesaurus libraries behind platform/spell, reached through a module of their
// own (platform/spellhun) that the program loads at the first checker or thesaurus it makes:
// linked into the program, every start would load and relocate both libraries for commands most
// runs never use. Words cross in each dictionary's own encoding; platform/spell converts.
#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

class TDictionaryEngine
{
public:
    virtual ~TDictionaryEngine() = default;
    virtual std::string Encoding() const = 0;
    virtual bool Spell(const std::string &word) = 0;
    virtual std::vector<std::string> Suggest(const std::string &word) = 0;
};

struct TThesaurusEntry
{
    std::string Definition;
    std::vector<std::string> Synonyms;
};

class TThesaurusEngine
{
public:
    virtual ~TThesaurusEngine() = default;
    virtual std::string Encoding() const = 0;
    virtual std::vector<TThesaurusEntry> Lookup(const std::string &word) = 0;
};

class TSpellEngines
{
public:
    // The files exist; an engine is made of what the library reads of them.
    virtual std::unique_ptr<TDictionaryEngine> OpenDictionary(const QByteArray &affFile,
                                                              const QByteArray &dicFile) const = 0;
    virtual std::unique_ptr<TThesaurusEngine> OpenThesaurus(const QByteArray &indexFile,
                                                            const QByteArray &dataFile) const = 0;

    // The module's engines, loaded at the first call and kept to the end of the process; null
    // (and said once on the error output) when the module cannot be loaded.
    static const TSpellEngines *Get();

protected:
    virtual ~TSpellEngines() = default;
};

// The module's one entry, resolved by name.
extern "C" const TSpellEngines *zorSpellEngines();
