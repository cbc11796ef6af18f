// The configuration dialog: every bound setting round-trips through its control, OK writes the
// copy back and Cancel changes nothing; file masks; the speller pages; the General page's list.
#include "config_fixture.h"

#include "config/configdlg.h"
#include "common/smalldisk.h"
#include "../platform/scopedenv.h"
#include "config/configlist.h"
#include "components/maskdlg.h"
#include "config/sounds.h"
#include "platform/sound.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFileInfo>
#include <QLineEdit>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <ostream>

namespace {

// Turns a TSettingValue variant into text for failure messages. A QString goes through
// toStdString; any other alternative goes through std::to_string, so each non-string alternative
// must be a numeric type that to_string accepts.
std::string show(const TSettingValue &v)
{
    return std::visit(
        [](const auto &x) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, QString>)
                return x.toStdString();
            else
                return std::to_string(x);
        },
        v);
}

class ConfigDialogTest : public ConfigFixture
{
protected:
    // The speller link is cleared both on construction and on destruction. A test sets callbacks
    // that capture its local variables by reference, and those callbacks must not outlive that
    // test.
    ConfigDialogTest() { ConfigSpellerLink = {}; }
    ~ConfigDialogTest() override { ConfigSpellerLink = {}; }

    static const TConfigDialog::TBinding &binding(const TConfigDialog &d, const char *name)
    {
        for (const auto &b : d.Bindings())
            if (qstrcmp(b.Setting, name) == 0)
                return b;
        throw std::runtime_error(name);
    }
    // The notice that a change of UseMRUList shows on OK.
    void answerNotices(const char *setting)
    {
        // Only a UseMRUList change shows a notice on OK, so only that setting gets a queued OK
        // answer.
        if (qstrcmp(setting, "UseMRUList") == 0)
            Script.pushButton(mbOK);
    }
};

TEST_F(ConfigDialogTest, EveryBoundSettingRoundTripsThroughItsControl)
{
    // The names are taken from a dialog that is destroyed at once. The loop then builds a fresh
    // dialog for each setting, so each one starts from the values the previous OK stored.
    std::vector<const char *> names;
    {
        TConfigDialog d;
        for (const auto &b : d.Bindings())
            names.push_back(b.Setting);
    }
    ASSERT_FALSE(names.empty());
    for (const char *name : names) {
        SCOPED_TRACE(name);
        const TSettingDesc *desc = FindSetting(QString::fromLatin1(name));
        ASSERT_NE(desc, nullptr);
        TSettingValue wanted;
        {
            TConfigDialog d;
            const auto &b = binding(d, name);
            // Before anything is entered, the control must show the value currently stored.
            EXPECT_EQ(b.Shown(), CurrentValue(*desc)) << show(b.Shown()) << " vs " << show(CurrentValue(*desc));
            wanted = b.Other();
            // Other() must give a value that differs from the shown one; otherwise the round trip
            // would prove nothing.
            ASSERT_NE(wanted, b.Shown());
            b.Enter(wanted);
            EXPECT_EQ(b.Shown(), wanted);
            answerNotices(name);
            QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
            EXPECT_EQ(d.result(), QDialog::Accepted);
        }
        // The global value changes only after OK has been clicked and the dialog is gone. A new
        // dialog must then show the new value in its control.
        EXPECT_EQ(CurrentValue(*desc), wanted) << show(CurrentValue(*desc)) << " vs " << show(wanted);
        TConfigDialog again;
        EXPECT_EQ(binding(again, name).Shown(), wanted);
    }
}

TEST_F(ConfigDialogTest, CancelChangesNoSettingAndOkOnlyTheOnesChanged)
{
    // 31 * 1024 - 1 = 31743 is the value that the undo box writes back for 31 KB. The masks are
    // sorted because the list stores them in sorted order. With both values already in the form OK
    // produces, an OK that changes only WrapColumn reports WrapColumn alone.
    DefUndoBufSize = 31 * 1024 - 1;
    // The list shows the masks sorted and OK stores them in that order.
    QStringList masks = MaskItemsFromSetting(DefaultFileMask);
    masks.sort();
    DefaultFileMask = MaskSettingFromItems(masks);
    // A snapshot of every setting. Changed() later lists the names whose current values differ
    // from it.
    const TSettingsCopy before = TSettingsCopy::Take();
    {
        TConfigDialog d;
        for (const auto &b : d.Bindings())
            b.Enter(b.Other());
        // The dialog keeps the edits in its own copy, which reports them as changed before OK or
        // Cancel.
        EXPECT_FALSE(d.Copy.Changed().isEmpty());
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    EXPECT_EQ(before.Changed(), QStringList());
    // Cancel asks nothing, not even the UseMRUList notice.
    EXPECT_TRUE(Script.asked().isEmpty());

    {
        TConfigDialog d;
        binding(d, "WrapColumn").Enter(133);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    }
    EXPECT_EQ(before.Changed(), QStringList{QStringLiteral("WrapColumn")});
    EXPECT_EQ(WrapColumn, 133);
}

TEST_F(ConfigDialogTest, OkKeepsAnUndoSizeTheBoxOnlyShowsRoundedToKilobytes)
{
    DefUndoBufSize = 32000; // the default: shown as 31 KB
    {
        TConfigDialog d;
        // 32000 / 1024 = 31.25, shown as 31.
        EXPECT_EQ(d.UndoSize->value(), 31);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    }
    // An untouched box keeps the exact stored value, 32000, rather than 31743, the value 31 KB
    // would store.
    EXPECT_EQ(DefUndoBufSize, 32000);
    int shown = 0;
    {
        TConfigDialog d;
        d.UndoSize->setFocus();
        QTest::keyClick(d.UndoSize, Qt::Key_Up);
        shown = d.UndoSize->value();
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    }
    EXPECT_GT(shown, 31);
    // A changed box stores its value times 1024 minus 1; for example, 32 is stored as 32767.
    EXPECT_EQ(DefUndoBufSize, shown * 1024 - 1);
}

TEST_F(ConfigDialogTest, ChosenFontBecomesEditorFont)
{
    TConfigDialog d;
    QFont f(QStringLiteral("Monospace"), 14);
    f.setItalic(true);
    // The scripted font dialog answers with this font and colour.
    Script.pushFontWithColor(std::make_pair(f, QColor(255, 0, 0)));
    QTest::mouseClick(d.SelectEditorFontBtn, Qt::LeftButton);
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(EditorFont.Name, QStringLiteral("Monospace"));
    EXPECT_EQ(EditorFont.Size, 14);
    EXPECT_TRUE(EditorFont.Italic);
    EXPECT_EQ(EditorFont.Color, QColorToColor(QColor(255, 0, 0)));
    // DefFont holds the string form of the new editor font.
    EXPECT_EQ(DefFont, FontToString(EditorFont));
}

TEST_F(ConfigDialogTest, MaskItemsAndTheirSettingForm)
{
    // e is the separator between descriptions and masks in the stored setting.
    const QChar e(0xE3);
    const QString setting = QStringLiteral("Text files") + e + QStringLiteral("*.txt") + e + QStringLiteral("C-files") + e
        + QStringLiteral("*.c") + e + QStringLiteral("odd");
    // Each description and mask pair becomes "description-(mask)". The trailing "odd" has no mask
    // and is dropped, and an empty setting gives an empty list.
    EXPECT_EQ(MaskItemsFromSetting(setting), (QStringList{QStringLiteral("Text files-(*.txt)"), QStringLiteral("C-files-(*.c)")}));
    EXPECT_EQ(MaskItemsFromSetting(QString()), QStringList());
    // Every pair comes back from its item, whatever "-" and parentheses it holds.
    struct Case
    {
        const char *item, *description, *mask;
    };
    const Case cases[] = {
        {"Text files-(*.txt)", "Text files", "*.txt"},
        {"C-files-(*.c)", "C-files", "*.c"},
        {"Logs-(*-log.txt)", "Logs", "*-log.txt"},
        {"A-(b)-(*.ab)", "A-(b)", "*.ab"},
        {"Everything-()", "Everything", ""},
        {"no mask", "no mask", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        const QString item = QString::fromLatin1(c.item);
        EXPECT_EQ(MaskDescriptionOfItem(item), QString::fromLatin1(c.description));
        EXPECT_EQ(MaskOfItem(item), QString::fromLatin1(c.mask));
        // The setting form of one item is the description, the separator, the mask and the
        // separator again.
        EXPECT_EQ(MaskSettingFromItems({item}), QString::fromLatin1(c.description) + e + QString::fromLatin1(c.mask) + e);
    }
    QStringList many;
    for (int i = 0; i < 200; ++i)
        many << QStringLiteral("Description %1-(*.x%1)").arg(i);
    // However many items there are, the stored text stays within 1024 characters and still ends on
    // a separator.
    EXPECT_LE(MaskSettingFromItems(many).size(), 1024);
    EXPECT_TRUE(MaskSettingFromItems(many).endsWith(e));
}

// The stored list as (description, mask) pairs, in sorted order.
QList<std::pair<QString, QString>> maskPairs(const QString &setting)
{
    // Splitting on the separator leaves an empty last part, because the setting ends with the
    // separator. For example, "A", separator, "*.a", separator splits into "A", "*.a" and "", and
    // the loop condition keeps only the complete pair.
    QStringList parts = setting.split(QChar(0xE3));
    QList<std::pair<QString, QString>> pairs;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        pairs.append({parts[i], parts[i + 1]});
    // Sorted, so that comparisons ignore the order in which the pairs are stored.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

TEST_F(ConfigDialogTest, OkKeepsEveryStoredMaskPairAndEditShowsItWhole)
{
    const QChar e(0xE3);
    DefaultFileMask = QStringLiteral("Text files") + e + QStringLiteral("*.txt") + e + QStringLiteral("C-files") + e
        + QStringLiteral("*.c") + e + QStringLiteral("Logs") + e + QStringLiteral("*-log.txt") + e;
    const auto before = maskPairs(DefaultFileMask);
    {
        TConfigDialog d;
        // OK with no edit must keep every pair, including a mask that itself contains "-".
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    }
    EXPECT_EQ(maskPairs(DefaultFileMask), before);

    TConfigDialog d;
    const QList<QListWidgetItem *> found = d.MaskList->findItems(QStringLiteral("C-files-(*.c)"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    d.MaskList->setCurrentItem(found.first());
    // Editing an item must show its description and its mask split apart, not the joined list
    // text. Accepting without a change keeps the pair as it is.
    Script.pushModal([](QDialog &dlg) {
        auto &masks = static_cast<TFileMaskDlg &>(dlg);
        EXPECT_EQ(masks.DlgDesc->text(), QStringLiteral("C-files"));
        EXPECT_EQ(masks.DlgMask->text(), QStringLiteral("*.c"));
        dlg.accept();
    });
    QTest::mouseClick(d.EditMaskBtn, Qt::LeftButton);
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(maskPairs(DefaultFileMask), before);
}

TEST_F(ConfigDialogTest, TheListSeparatorIsRefusedInADescriptionOrMask)
{
    const auto before = maskPairs(DefaultFileMask);
    TConfigDialog d;
    const int items = d.MaskList->count();
    // Typed with the separator: refused, and the dialog comes back with the text to correct.
    Script.pushModal([](QDialog &dlg) {
        // This description contains the separator character, so accepting it must be refused.
        static_cast<TFileMaskDlg &>(dlg).DlgDesc->setText(QStringLiteral("Documenta\u00e7\u00e3o"));
        static_cast<TFileMaskDlg &>(dlg).DlgMask->setText(QStringLiteral("*.doc"));
        dlg.accept();
    });
    // Answers the refusal message. The mask dialog then opens again with the text typed before.
    Script.pushButton(mbOK);
    Script.pushModal([](QDialog &dlg) {
        auto &masks = static_cast<TFileMaskDlg &>(dlg);
        EXPECT_EQ(masks.DlgDesc->text(), QStringLiteral("Documenta\u00e7\u00e3o"));
        masks.DlgDesc->setText(QStringLiteral("Documenta\u00e7ao"));
        dlg.accept();
    });
    QTest::mouseClick(d.AddMaskBtn, Qt::LeftButton);
    EXPECT_TRUE(texts().contains(QStringLiteral("A file mask or its description can not contain the character \"\u00e3\".")));
    // Only the corrected entry is added.
    EXPECT_EQ(d.MaskList->count(), items + 1);
    // Refused and then cancelled: nothing is added.
    Script.pushModal([](QDialog &dlg) {
        // This time the separator is in the mask. After the refusal, the reopened dialog is
        // cancelled.
        static_cast<TFileMaskDlg &>(dlg).DlgMask->setText(QStringLiteral("*.\u00e3"));
        dlg.accept();
    });
    Script.pushButton(mbOK);
    Script.pushModal([](QDialog &dlg) { dlg.reject(); });
    QTest::mouseClick(d.AddMaskBtn, Qt::LeftButton);
    EXPECT_EQ(d.MaskList->count(), items + 1);
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    auto expected = before;
    expected.append({QStringLiteral("Documenta\u00e7ao"), QStringLiteral("*.doc")});
    std::sort(expected.begin(), expected.end());
    // The stored list is the old pairs plus the corrected one.
    EXPECT_EQ(maskPairs(DefaultFileMask), expected);
}

TEST_F(ConfigDialogTest, OkKeepsTheFolderTheSoundsBrowseSet)
{
    LastPath = QStringLiteral("/start");
    const QString wav = Env.Dir.filePath(QStringLiteral("sounds/ding.wav"));
    write(wav, "RIFF");
    {
        TConfigDialog d;
        // Switches to the page that holds the sound list, so the browse button acts on a visible
        // row.
        for (int i = 0; i < d.ConfigurationNotebook->count(); ++i)
            if (d.ConfigurationNotebook->widget(i)->isAncestorOf(d.SoundList))
                d.ConfigurationNotebook->setCurrentIndex(i);
        d.SoundList->setCurrentRow(0);
        // The scripted file dialog returns the wav file.
        Script.pushFiles({wav});
        QTest::mouseClick(d.SoundBrowseBtn, Qt::LeftButton);
        EXPECT_EQ(LastPath, QFileInfo(wav).path());
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    }
    // OK must keep the folder the browse set, not put back the value the dialog started with.
    EXPECT_EQ(LastPath, QFileInfo(wav).path());
}

TEST_F(ConfigDialogTest, MaskButtonsAskForASelectionAndSetTheDefault)
{
    TConfigDialog d;
    d.MaskList->setCurrentRow(-1);
    // Three OK answers, one for each "nothing marked" message below.
    Script.pushButton(mbOK).pushButton(mbOK).pushButton(mbOK);
    d.EditMaskBtnClick();
    d.RemoveMaskBtnClick();
    d.SetDefaultMaskBtnClick();
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("There is nothing marked to edit!"), QStringLiteral("There is nothing marked to remove!"),
                                    QStringLiteral("There is nothing marked to set as the default!")}));

    Script.pushModal([](QDialog &dlg) {
        auto &masks = static_cast<TFileMaskDlg &>(dlg);
        masks.DlgDesc->setText(QStringLiteral("Zorvek notes"));
        masks.DlgMask->setText(QStringLiteral("*.zn"));
        dlg.accept();
    });
    // A newly added mask becomes the current item, so the set-default button acts on it.
    d.AddMaskBtnClick();
    ASSERT_TRUE(d.MaskList->currentItem());
    EXPECT_EQ(d.MaskList->currentItem()->text(), QStringLiteral("Zorvek notes-(*.zn)"));
    d.SetDefaultMaskBtnClick();
    EXPECT_EQ(d.DefaultMask->text(), QStringLiteral("Default *.zn"));
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    // OK stores the default mask and the new pair in DefaultFileMask.
    EXPECT_EQ(DefaultOfDefaultFileMask, QStringLiteral("*.zn"));
    EXPECT_TRUE(DefaultFileMask.contains(QStringLiteral("Zorvek notes") + QChar(0xE3) + QStringLiteral("*.zn") + QChar(0xE3)));
}

TEST_F(ConfigDialogTest, SpellerPagesEditACopyStoredOnOk)
{
    const QString dic = Env.Dir.filePath(QStringLiteral("dicts/xx_XX.dic"));
    write(dic, "1\nword\n");
    SpellConfig start;
    // The second main dictionary names a file that does not exist.
    start.Main = {SpellConfig::MainEntry(dic), {QStringLiteral("/nowhere/gone.dic"), QStringLiteral("gone"), false}};
    start.User = {{QStringLiteral("/u/a.udt"), true}, {QStringLiteral("/u/list.txt"), true}, {QStringLiteral("/u/b.dic"), true}};
    start.AddToIndex = 0;
    start.Options = 0;
    // The start configuration is written to disk; the dialog loads it from there.
    ASSERT_TRUE(start.Save(ConfigName));
    {
        TConfigDialog d;
        EXPECT_EQ(d.MainLB->count(), 2);
        EXPECT_EQ(d.MainLB->item(0)->text(), QStringLiteral("xx_XX"));
        EXPECT_EQ(d.UserLB->item(1)->text(), QStringLiteral("list.txt"));
        // ".txt" is never offered for added words.
        ASSERT_EQ(d.AddTo->count(), 2);
        EXPECT_EQ(d.AddTo->itemText(0), QStringLiteral("a.udt"));
        EXPECT_EQ(d.AddTo->itemText(1), QStringLiteral("b.dic"));
        // Disabling the add-to dictionary selects the first remaining one.
        d.AddTo->setCurrentIndex(1);
        d.AddToChange();
        // Combo row 1 is b.dic, which is User entry 2. The combo skips list.txt, so its rows do
        // not line up with the User indexes.
        EXPECT_EQ(d.Speller.AddToIndex, 2);
        // Disabling b.dic leaves only a.udt in the combo, and the add-to index falls back to User
        // entry 0.
        d.ToggleEntry(d.UserLB, 2);
        EXPECT_EQ(d.AddTo->count(), 1);
        EXPECT_EQ(d.AddTo->currentText(), QStringLiteral("a.udt"));
        EXPECT_EQ(d.Speller.AddToIndex, 0);
        // A missing main dictionary stays disabled, with the message.
        Script.pushButton(mbOK);
        d.ToggleEntry(d.MainLB, 1);
        EXPECT_FALSE(d.Speller.Main[1].Enabled);
        EXPECT_EQ(d.MainLB->item(1)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(texts().last().startsWith(QStringLiteral("This dictionary file:\r\n/nowhere/gone.dic\r\ncould not be located.")));
        // Option boxes set their bits.
        for (const auto &[box, bit] : d.OptionBoxes)
            if (bit == soIgnoreHTML || bit == soIgnoreNumbers)
                box->setChecked(true);
        // Option bits are ORed into the dialog's copy of the speller settings as boxes are
        // checked.
        EXPECT_EQ(d.Speller.Options, soIgnoreHTML | soIgnoreNumbers);
        d.MDownClick(); // nothing selected: nothing moves
        d.MainLB->setCurrentRow(0);
        // Row 0 moves down, and the selection follows it to row 1.
        d.MDownClick();
        EXPECT_EQ(d.Speller.Main[1].Name, QStringLiteral("xx_XX"));
        EXPECT_EQ(d.MainLB->currentRow(), 1);
        QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    }
    // Cancel leaves the stored speller configuration exactly as it was written.
    EXPECT_EQ(SpellConfig::Load(ConfigName), start);
    {
        TConfigDialog d;
        d.ToggleEntry(d.UserLB, 0);
        for (const auto &[box, bit] : d.OptionBoxes)
            if (bit == soReCheck)
                box->setChecked(true);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    }
    const SpellConfig stored = SpellConfig::Load(ConfigName);
    EXPECT_FALSE(stored.User[0].Enabled);
    // With a.udt disabled, only b.dic can take added words, so the index becomes 2. Options
    // started at 0, so only the ReCheck bit is set.
    EXPECT_EQ(stored.AddToIndex, 2);
    EXPECT_EQ(stored.Options, soReCheck);
}

// OK with "speller.cfg" that cannot be written: one message, one sentence that names the file
// once and says why (a folder in its place; a full disk, on a small tmpfs that needs root).
struct SpellerCfgCase
{
    const char *name;
    const char *cause;   // the words the message ends with
    bool needsSmallDisk; // the program's folder on a small disk that is then filled
};

// Runs the test once for each SpellerCfgCase listed in the instantiation below.
class SpellerCfgUnwritable : public ConfigDialogTest, public ::testing::WithParamInterface<SpellerCfgCase>
{
};

TEST_P(SpellerCfgUnwritable, OkSaysWhyInOneSentenceNamingTheFileOnce)
{
    const SpellerCfgCase &c = GetParam();
    TSmallDisk disk;
    std::optional<ScopedEnv> home;
    if (c.needsSmallDisk) {
        // mount returns a reason when the small disk cannot be mounted; the case is then skipped
        // with that reason.
        if (const std::string why = disk.mount(); !why.empty())
            GTEST_SKIP() << why;
        // The home variable is set before FilePath is read on the next line, so the computed path
        // lies on the small disk.
        home.emplace("ZORVEK_HOME", QFile::encodeName(disk.path()));
    }
    const QString cfg = SpellConfig::FilePath();
    if (c.needsSmallDisk)
        disk.fill();
    else
        ASSERT_TRUE(QDir().mkpath(cfg));
    {
        TConfigDialog d;
        Script.pushButton(mbOK);
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    }
    // Exactly one message is allowed; all of them are shown if there are more.
    ASSERT_EQ(texts().size(), 1) << texts().join(QStringLiteral(" | ")).toStdString();
    const QString said = texts().first();
    EXPECT_EQ(said.count(cfg), 1) << said.toStdString();
    EXPECT_FALSE(said.contains(QLatin1Char('\n'))) << said.toStdString();
    // The message names the file followed by ": " and ends with the system's reason for the
    // failure.
    EXPECT_TRUE(said.startsWith(QStringLiteral("Unable to ")) && said.contains(cfg + QStringLiteral(": ")) &&
                said.endsWith(QString::fromLatin1(c.cause)))
        << said.toStdString();
}

// Each instance takes its test name from the case's name field.
INSTANTIATE_TEST_SUITE_P(Speller, SpellerCfgUnwritable,
                         ::testing::Values(SpellerCfgCase{"AFolderInItsPlace", "Is a directory", false},
                                           SpellerCfgCase{"AFullDisk", "No space left on device", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConfigDialogTest, ResetButtonsFollowTheSpellersListsAndActAtOnce)
{
    // Two ignored words and no changed words, so only the reset-ignore button starts enabled.
    int ignores = 2, changes = 0;
    ConfigSpellerLink.IgnoreAllCount = [&] { return ignores; };
    ConfigSpellerLink.ChangeAllCount = [&] { return changes; };
    ConfigSpellerLink.ResetIgnoreAll = [&] { ignores = 0; };
    TConfigDialog d;
    EXPECT_TRUE(d.ResetIgnore->isEnabled());
    EXPECT_FALSE(d.ResetChange->isEnabled());
    // The reset acts at once: the count is already zero and the button is disabled, before OK or
    // Cancel.
    d.ResetIgnoreClick();
    EXPECT_FALSE(d.ResetIgnore->isEnabled());
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    // Cancel does not undo a reset that has already taken effect.
    EXPECT_EQ(ignores, 0);
}

TEST_F(ConfigDialogTest, GeneralPageListsConfigurationsAndGuardsDelete)
{
    // Names are typed in mixed case; the configuration is used as WORK, the running one.
    ASSERT_TRUE(CloneConfigAs(QStringLiteral("ZORVEK"), QStringLiteral("work"), QStringLiteral("pw")));
    ConfigName = QStringLiteral("WORK");
    ASSERT_TRUE(CloneConfigAs(QStringLiteral("ZORVEK"), QStringLiteral("Spare"), QStringLiteral("pw")));
    // The clone's shortcut carries the name as it was typed; the list shows it in capitals.
    WriteConfigShortcut(QStringLiteral("Spare"), true);
    const QString shortcut = ConfigShortcutFile(QStringLiteral("Spare"));
    ASSERT_TRUE(QFileInfo::exists(shortcut));
    TConfigDialog d;
    // ZORVEK, WORK and SPARE.
    ASSERT_EQ(d.ConfigList->count(), 3);
    EXPECT_EQ(d.ConfigList->currentText(), QStringLiteral("WORK"));
    // Neither the running configuration nor ZORVEK can be deleted; any other configuration can.
    EXPECT_FALSE(d.DeleteBtn->isEnabled());
    d.ConfigList->setCurrentText(QStringLiteral("ZORVEK"));
    EXPECT_FALSE(d.DeleteBtn->isEnabled());
    d.ConfigList->setCurrentText(QStringLiteral("SPARE"));
    EXPECT_TRUE(d.DeleteBtn->isEnabled());

    // Answers in order: the delete confirmation, the login, the clips question, the searchresults
    // question and the final notice.
    Script.pushButton(mbYes);
    answerLogin(QStringLiteral("SPARE"), QStringLiteral("pw"));
    Script.pushButton(mbYes).pushButton(mbYes).pushButton(mbOK);
    QTest::mouseClick(d.DeleteBtn, Qt::LeftButton);
    EXPECT_EQ(d.ConfigList->count(), 2);
    // After the delete, the list returns to the running configuration.
    EXPECT_EQ(d.ConfigList->currentText(), QStringLiteral("WORK"));
    EXPECT_FALSE(QFileInfo::exists(shortcut));
}

// The dialog stays on top of every other window, so a question or file dialog that is not its own
// is shown beneath it, out of sight, while it waits for an answer. Each button's first question
// must be a window of the dialog.
// The font button's dialog, through the keys a user presses: Return alone is OK and stores the
// font shown, which is a fixed-pitch one. A stored font that is no fixed-pitch family, or a face
// this machine lacks, comes back as the fixed-pitch font the editor draws in its place, at the
// stored size.
TEST_F(ConfigDialogTest, FontButtonDialogTakesReturnAsOk)
{
    // Real prompts replace the script for this test, so the actual font dialog runs. The scope
    // puts the script back when the test ends.
    TQtPrompts real;
    TPromptsScope scope(real);
    const struct {
        const char *What;
        QString Stored;
        QString Family; // the family stored after Return; empty: any fixed-pitch one
        int Size;
    } cases[] = {
        {"a fixed-pitch family", QStringLiteral("DejaVu Sans Mono,clBlack,11,f,"), QStringLiteral("DejaVu Sans Mono"), 11},
        {"a proportional family", QStringLiteral("DejaVu Serif,clBlack,12,v,"), QString(), 12},
        {"a face this machine lacks", QStringLiteral("MS LineDraw,clBlack,9,f,"), QString(), 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        DefFont = c.Stored;
        TConfigDialog d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        for (int page = 0; page < d.ConfigurationNotebook->count(); ++page)
            if (d.ConfigurationNotebook->widget(page)->isAncestorOf(d.SelectEditorFontBtn))
                d.ConfigurationNotebook->setCurrentIndex(page);
        ASSERT_TRUE(d.SelectEditorFontBtn->isVisible());
        QString problem = QStringLiteral("the font dialog never had the keyboard");
        QElapsedTimer waited;
        waited.start();
        // The click blocks inside the modal dialog's event loop. This timer fires within that loop
        // to press Return on the dialog's behalf.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // Waits for a modal that is not the configuration dialog itself.
            if (!modal || modal == &d)
                return;
            // Return counts only once the modal is active and some widget has focus, as it would
            // for a user at the keyboard.
            if (!modal->isActiveWindow() || !QApplication::focusWidget()) {
                if (waited.elapsed() > 20000) { // a deadline, not a pace: give up and say so
                    poll.stop();
                    modal->reject();
                }
                return;
            }
            poll.stop();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // A dialog still open after Return is rejected here, so the click can return and the
            // failure be reported.
            if (modal->isVisible()) {
                problem = QStringLiteral("the font dialog stayed open after Return");
                modal->reject();
                return;
            }
            problem.clear();
        });
        poll.start();
        QTest::mouseClick(d.SelectEditorFontBtn, Qt::LeftButton);
        poll.stop();
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        TFont stored;
        // The font is read from the dialog's copy, since this dialog is never accepted.
        ASSERT_TRUE(FontFromString(d.Copy.Str(QStringLiteral("DefFont")), stored));
        if (!c.Family.isEmpty())
            EXPECT_EQ(stored.Name.toStdString(), c.Family.toStdString());
        EXPECT_TRUE(QFontDatabase::isFixedPitch(stored.Name)) << stored.Name.toStdString();
        EXPECT_EQ(stored.Size, c.Size);
        d.reject();
    }
}

TEST_F(ConfigDialogTest, QuestionsOfItsButtonsAreItsOwnWindows)
{
    // Creating a key makes an OTHER configuration exist, so it can be selected below and its
    // delete button is enabled.
    TRegIniStore(QStringLiteral("C_USERS"), ConfigKeyPath(QStringLiteral("OTHER"))).CreateKey(QStringLiteral("FindRep"));
    TQtPrompts real;
    TPromptsScope scope(real);
    TConfigDialog d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const struct
    {
        const char *What;
        QWidget *Page;
        QPushButton *Button;
    } cases[] = {
        {"clone: the login", d.CloneBtn->parentWidget(), d.CloneBtn},
        {"delete: the confirmation", d.DeleteBtn->parentWidget(), d.DeleteBtn},
        {"make shortcut: the question", d.ShortcutBtn->parentWidget(), d.ShortcutBtn},
        {"select a sound: the open dialog", d.SoundBrowseBtn->parentWidget(), d.SoundBrowseBtn},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        d.ConfigurationNotebook->setCurrentWidget(c.Page);
        // Selecting OTHER is needed for the delete button to be enabled.
        d.ConfigList->setCurrentText(QStringLiteral("OTHER"));
        ASSERT_TRUE(c.Button->isEnabled());
        bool asked = false;
        QString title;
        QWindow *owner = nullptr;
        QTimer poll;
        poll.setInterval(10);
        // Records the first visible modal other than the dialog, then closes it, so that nothing
        // is cloned, deleted or chosen.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == &d || !modal->isVisible())
                return;
            poll.stop();
            asked = true;
            title = modal->windowTitle();
            // A modal with no native window counts as having no owner.
            owner = modal->windowHandle() ? modal->windowHandle()->transientParent() : nullptr;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        poll.start();
        QTest::mouseClick(c.Button, Qt::LeftButton);
        poll.stop();
        ASSERT_TRUE(asked);
        // The question's transient parent must be the dialog's own window.
        EXPECT_EQ(owner, d.windowHandle()) << title.toStdString();
    }
    EXPECT_EQ(d.ConfigList->count(), 2); // nothing was cloned or deleted
    d.reject();
}

// A sound that plays can be stopped from the Sound page, and a double click on a row plays it.
TEST_F(ConfigDialogTest, SoundPageStopsAndPlaysOnDoubleClick)
{
    const QString bell = folder(ConfigName) + QStringLiteral("/bell.wav");
    write(bell, "RIFF");
    WriteEventSound(140, bell); // "Arrange icons", the first row
    // Playback goes to a recording output for this scope, which counts starts and stops.
    TRecordingSoundOutput output;
    TSoundOutputScope outputScope(output);
    TConfigDialog d;
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.ConfigurationNotebook->setCurrentWidget(d.SoundList->parentWidget());
    ASSERT_EQ(d.SoundList->currentRow(), 0);

    // Clicks land at the centre of the first row, in viewport coordinates.
    const QRect row = d.SoundList->visualItemRect(d.SoundList->item(0));
    // A double click as the window system delivers it: a click, then the second press.
    QTest::mouseClick(d.SoundList->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(d.SoundList->viewport(), Qt::LeftButton, {}, row.center());
    // The double click plays the bell exactly once.
    EXPECT_EQ(output.Started, QStringList{bell});
    ASSERT_TRUE(output.Playing);

    QPushButton *stop = nullptr;
    // The Stop button is found by its text on the Sound page.
    for (QPushButton *b : d.SoundList->parentWidget()->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Stop"))
            stop = b;
    ASSERT_NE(stop, nullptr) << "the Sound page has no Stop button";
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_EQ(output.Stops, 1);
    EXPECT_FALSE(output.Playing);
    d.reject();
}

TEST_F(ConfigDialogTest, SystemFileBrowseFillsTheEditAndLastPath)
{
    LastPath = QStringLiteral("/start");
    {
        TConfigDialog d;
        // The file dialog answers with this path.
        Script.pushFiles({QStringLiteral("/etc/extra/profile.local")});
        QTest::mouseClick(d.AttachedButton2, Qt::LeftButton);
        EXPECT_EQ(Script.asked().last().Caption, QStringLiteral("Select a system file for the Load System Files function"));
        EXPECT_EQ(d.System2->text(), QStringLiteral("/etc/extra/profile.local"));
        // An empty answer acts as a cancelled browse and leaves System1 empty.
        Script.pushFiles({});
        QTest::mouseClick(d.AttachedButton1, Qt::LeftButton);
        EXPECT_TRUE(d.System1->text().isEmpty());
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    }
    EXPECT_EQ(SystemOther2, QStringLiteral("/etc/extra/profile.local"));
    // LastPath is the chosen file's folder; the cancelled browse did not change it.
    EXPECT_EQ(LastPath, QStringLiteral("/etc/extra"));
}

TEST_F(ConfigDialogTest, HelpContextPerPage)
{
    // One help context for each of the eight pages, in page order.
    const int expected[] = {1069, 1070, 1073, 1075, 1076, 1078, 1080, 1081};
    TConfigDialog d;
    ASSERT_EQ(d.ConfigurationNotebook->count(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ConfigPageHelpContext(i), expected[i]);
}

} // namespace
