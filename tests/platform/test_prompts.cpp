#include "platform/prompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QClipboard>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

struct MessageCase {
    const char *name;
    TMsgDlgButtons buttons;
    std::optional<TMsgDlgBtn> scripted; // nullopt: nothing queued
    TMsgDlgBtn expected;
    bool error;
};

void PrintTo(const MessageCase &c, std::ostream *os) { *os << c.name; }

class ScriptedMessage : public testing::TestWithParam<MessageCase> {};

TEST_P(ScriptedMessage, AnswersOnlyWithOfferedButtons)
{
    const MessageCase &c = GetParam();
    TScriptedPrompts script;
    if (c.scripted)
        script.pushButton(*c.scripted);
    EXPECT_EQ(script.messageBox("Title", "Text", mtConfirmation, c.buttons, mbNone, nullptr), c.expected);
    EXPECT_EQ(!script.errors().isEmpty(), c.error) << script.errors().join("; ").toStdString();
    EXPECT_EQ(script.pending(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, ScriptedMessage,
    testing::Values(MessageCase{"YesOfYesNo", mbYesNo, mbYes, mbYes, false},
                    MessageCase{"CancelOfThree", mbYesNoCancel, mbCancel, mbCancel, false},
                    MessageCase{"RetryOfAbortRetryIgnore", mbAbortRetryIgnore, mbRetry, mbRetry, false},
                    MessageCase{"YesWhereOnlyOK", TMsgDlgButtons(mbOK), mbYes, mbOK, true},
                    MessageCase{"UnansweredYesNoGivesNo", mbYesNo, std::nullopt, mbNo, true},
                    MessageCase{"UnansweredThreeGivesCancel", mbYesNoCancel, std::nullopt, mbCancel, true},
                    MessageCase{"NoButtonsMeansOK", TMsgDlgButtons(), mbOK, mbOK, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Prompts, EscapeButtonPrefersCancelThenNoThenOK)
{
    EXPECT_EQ(EscapeButton(mbYesNoCancel), mbCancel);
    EXPECT_EQ(EscapeButton(mbYesNo), mbNo);
    EXPECT_EQ(EscapeButton(mbOK | mbHelp), mbOK);
    EXPECT_EQ(EscapeButton(mbAbortRetryIgnore), mbAbort);
    EXPECT_EQ(EscapeButton(TMsgDlgButtons()), mbNone);
}

TEST(Prompts, RecordsWhatWasAskedInOrder)
{
    TScriptedPrompts script;
    QStringList seen;
    script.OnAsk = [&](const TPromptRecord &r) { seen << r.Caption; };
    script.pushButton(mbOK).pushInput(QString("new")).pushFiles({"/tmp/a.txt"});
    script.messageDlg("Could not copy file!", mtWarning, mbOK);
    QString value = "old";
    EXPECT_TRUE(script.inputQuery("Toolbar name", "Enter a name:", value, nullptr));
    TFileDialogParams params;
    params.Title = "Open";
    params.Filter = "Text|*.txt";
    EXPECT_EQ(script.getOpenFileNames(params).file(), "/tmp/a.txt");

    ASSERT_EQ(script.asked().size(), 3);
    const TPromptRecord &box = script.asked().at(0);
    EXPECT_EQ(box.Kind, TPromptKind::Message);
    EXPECT_EQ(box.Caption, "Warning");
    EXPECT_EQ(box.Text, "Could not copy file!");
    EXPECT_EQ(box.Type, mtWarning);
    EXPECT_EQ(box.Buttons, TMsgDlgButtons(mbOK));
    EXPECT_EQ(script.asked().at(1).Value, "old");
    EXPECT_EQ(script.asked().at(1).Text, "Enter a name:");
    EXPECT_EQ(script.asked().at(2).File.Filter, "Text|*.txt");
    EXPECT_EQ(seen, QStringList({"Warning", "Toolbar name", "Open"}));
    EXPECT_EQ(value, "new");
    EXPECT_TRUE(script.errors().isEmpty());
}

TEST(Prompts, CancelledAnswersLeaveValuesAlone)
{
    TScriptedPrompts script;
    script.pushInput(std::nullopt).pushFont(std::nullopt).pushColor(std::nullopt).pushDirectory({});
    QString value = "kept";
    QFont font("Monospace", 11);
    QColor color(Qt::red);
    EXPECT_FALSE(script.inputQuery("c", "p", value, nullptr));
    EXPECT_FALSE(script.getFont(font, "Font", true, nullptr));
    EXPECT_FALSE(script.getColor(color, "Colour", nullptr));
    EXPECT_TRUE(script.getExistingDirectory("Folder", "/tmp", nullptr).isEmpty());
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(font.pointSize(), 11);
    EXPECT_EQ(color, QColor(Qt::red));
    EXPECT_TRUE(script.errors().isEmpty());
}

TEST(Prompts, AnswerOfTheWrongKindIsAnError)
{
    TScriptedPrompts script;
    QStringList reported;
    script.OnError = [&](const QString &e) { reported << e; };
    script.pushInput(QString("text"));
    EXPECT_EQ(script.messageBox("Delete", "Sure?", mtConfirmation, mbYesNo, mbNo, nullptr), mbNo);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.first().contains("Delete"));
}

TEST(Prompts, SeveralFilesForASingleChoiceIsAnError)
{
    TScriptedPrompts script;
    script.pushFiles({"/a", "/b"}).pushFiles({"/a", "/b"}, 2);
    TFileDialogParams single;
    EXPECT_EQ(script.getOpenFileNames(single).Files, QStringList({"/a"}));
    EXPECT_EQ(script.errors().size(), 1);
    TFileDialogParams multi;
    multi.Options = ofAllowMultiSelect;
    const TFileDialogResult r = script.getOpenFileNames(multi);
    EXPECT_EQ(r.Files, QStringList({"/a", "/b"}));
    EXPECT_EQ(r.FilterIndex, 2);
    EXPECT_EQ(script.errors().size(), 1);
}

TEST(Prompts, ModalScriptDrivesTheForm)
{
    TScriptedPrompts script;
    script.pushModal([](QDialog &d) { d.accept(); }).pushModal([](QDialog &) {});
    QDialog dialog;
    dialog.setObjectName("SomeForm");
    dialog.setWindowTitle("Some title");
    EXPECT_EQ(script.execModal(dialog), QDialog::Accepted);
    EXPECT_TRUE(script.errors().isEmpty());
    // A script that leaves the form open is reported and the form is closed as rejected.
    EXPECT_EQ(script.execModal(dialog), QDialog::Rejected);
    EXPECT_EQ(script.errors().size(), 1);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_EQ(script.asked().at(0).Kind, TPromptKind::Modal);
    EXPECT_EQ(script.asked().at(0).Caption, "Some title");
    EXPECT_EQ(script.asked().at(0).Text, "SomeForm");
}

TEST(Prompts, ScopesNestAndRestore)
{
    TPrompts *standard = &Prompts();
    EXPECT_NE(dynamic_cast<TQtPrompts *>(standard), nullptr);
    TScriptedPrompts outer, inner;
    {
        TPromptsScope a(outer);
        EXPECT_EQ(&Prompts(), &outer);
        {
            TPromptsScope b(inner);
            EXPECT_EQ(&Prompts(), &inner);
        }
        EXPECT_EQ(&Prompts(), &outer);
    }
    EXPECT_EQ(&Prompts(), standard);
}

TEST(Prompts, PipeFiltersBecomeQtNameFilters)
{
    const struct {
        const char *pipe;
        const char *qt;
    } cases[] = {
        {"Wav files|*.wav", "Wav files (*.wav) (*.wav)"},
        {"Text|*.txt;*.doc|All files|*.*", "Text (*.txt *.doc) (*.txt *.doc);;All files (*.*) (*)"},
        {"Search Results Files(*.ser)|*.ser", "Search Results Files(*.ser) (*.ser)"},
        {"Text files (*.txt)|*.txt", "Text files (*.txt) (*.txt)"},
        {"Readme files (read*.*)|read*.*", "Readme files (read*.*) (read*)"},
        {"Make|makefile.*;*.mk", "Make (makefile.* *.mk) (makefile.* makefile *.mk)"},
        {"", ""},
        {"Dangling name", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QtNameFilters(c.pipe).toStdString(), c.qt) << c.pipe;
}

// The "Files of type" list of the open and save dialogs, as the user reads it and as it filters
// the folder's list: each type shows its masks once, and "*.*" lists the names without a dot too
// (passwd, hosts, fstab), as the program's masks mean it. The user picks the type with the keys.
TEST(Prompts, FileDialogTypesShowTheirMasksOnceAndAllFilesListsDotlessNames)
{
    QTemporaryDir dir;
    for (const char *name : {"passwd", "hosts", "readme", "a.conf", "b.txt", "readme.1st"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const auto listed = [](QFileDialog &dlg) {
        auto *view = dlg.findChild<QAbstractItemView *>(QStringLiteral("listView"));
        QStringList names;
        if (!view)
            return names;
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < view->model()->rowCount(root); ++r)
            names << view->model()->index(r, 0, root).data().toString();
        names.sort();
        return names;
    };
    const struct {
        const char *type; // as the list shows it
        int downs;        // Down presses from the first type
        QStringList expected;
    } cases[] = {
        {"Text files (*.txt)", 0, {"b.txt"}},
        {"All files (*.*)", 1, {"a.conf", "b.txt", "hosts", "passwd", "readme", "readme.1st"}},
        {"Readme files (read*.*)", 2, {"readme", "readme.1st"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        QFileDialog dlg;
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        TFileDialogParams params;
        params.InitialDir = dir.path();
        params.Filter = QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*|Readme files (read*.*)|read*.*");
        PrepareFileDialog(dlg, params);
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.show();
        auto *types = dlg.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QStringList shown;
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
        EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(), "Text files (*.txt)|All files (*.*)|Readme files (read*.*)");
        types->setFocus();
        for (int i = 0; i < c.downs; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(types->currentText().toStdString(), c.type);
        // The folder is read on a thread: wait until what should be there is.
        EXPECT_TRUE(QTest::qWaitFor([&] { return listed(dlg) == c.expected; }, 10000))
            << "listed: " << listed(dlg).join(QLatin1Char(' ')).toStdString();
    }
}

// The standard service: a button the user clicks (or Esc) maps back to its own value.
TEST(Prompts, QtMessageBoxReturnsTheClickedButton)
{
    const struct {
        TMsgDlgButtons buttons;
        const char *click; // button text; nullptr: press Esc
        TMsgDlgBtn expected;
    } cases[] = {
        {mbYesNo, "&No", mbNo},
        {mbYesNoCancel, "&Yes", mbYes},
        {mbYes | mbAll | mbNo, "&All", mbAll},
        {mbYesNoCancel, nullptr, mbCancel},
        {mbYesNo, nullptr, mbNo},
    };
    TQtPrompts prompts;
    for (const auto &c : cases) {
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (!c.click) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton *b : box->buttons())
                if (b->text() == c.click) {
                    b->click();
                    return;
                }
            ADD_FAILURE() << "no button " << c.click;
            box->reject();
        });
        EXPECT_EQ(prompts.messageBox("Title", "Text", mtConfirmation, c.buttons, mbNone, nullptr),
                  c.expected)
            << (c.click ? c.click : "Esc");
    }
}

// Ctrl+C in a message box copies it as text: caption, message and buttons. The message box takes
// the key as a user gives it; the clipboard holds the box when it has closed.
TEST(Prompts, CtrlCCopiesTheMessageBox)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    TQtPrompts prompts;
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QApplication::setActiveWindow(box);
        QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : box;
        QTest::keyClick(keys, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_Escape);
    });
    EXPECT_EQ(prompts.messageBox("Error", "/tmp/pipe\nis not a regular file", mtError, mbYesNo, mbNone, nullptr), mbNo);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("---------------------------\nError\n"
                                                                   "---------------------------\n/tmp/pipe\nis not a regular file\n"
                                                                   "---------------------------\nYes   No   \n"
                                                                   "---------------------------\n"));
}

// A path typed into the name box of the file dialogs: on the way the box names each folder of the
// path, and the dialog selects it in its list; it takes that selection back only while the box has
// the keyboard focus. When the focus was elsewhere for a moment while the rest was typed (a busy
// machine, the completion list coming and going), the folder stayed selected and Return opened
// the folder instead of the typed file: the dialog stayed, its name box emptied or unchanged.
// Whatever was selected on the way, Return accepts the name in the box.
TEST(Prompts, FileDialogsAcceptTheTypedPathThoughAFolderOnItWasSelectedOnTheWay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    const QString existing = dir.filePath(QStringLiteral("sub/name.txt"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        const char *what;
        bool save;
        QString tail; // typed after the folder while the box lacked the focus
        QString expected;
    } cases[] = {
        {"open an existing file", false, QStringLiteral("/name.txt"), existing},
        {"save as a new file", true, QStringLiteral("/new.txt"), dir.filePath(QStringLiteral("sub/new.txt"))},
    };
    TQtPrompts prompts;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            auto *elsewhere = dlg->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(edit, nullptr);
            ASSERT_NE(elsewhere, nullptr);
            QApplication::setActiveWindow(dlg);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, dir.filePath(QStringLiteral("sub")));
            elsewhere->setFocus();
            edit->end(false);
            edit->insert(c.tail);
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Return);
            if (dlg->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open, its box holding \"" << edit->text().toStdString()
                              << "\", in " << dlg->directory().path().toStdString();
                dlg->reject();
            }
        });
        TFileDialogParams params;
        params.Title = QStringLiteral("Title");
        params.InitialDir = dir.path();
        params.Filter = QStringLiteral("Text files (*.txt)|*.txt");
        const TFileDialogResult result = c.save ? prompts.getSaveFileName(params) : prompts.getOpenFileNames(params);
        EXPECT_EQ(result.file(), c.expected);
    }
}

// Return typed into the name box's open completion list accepts the dialog. The list must be gone
// by the time the dialog hides: it holds the keyboard grab, and keys typed at the main window after
// the dialog went were delivered to it and lost when it was destroyed.
TEST(Prompts, FileDialogClosesItsCompletionListBeforeItGoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    for (const char *name : {"name1.txt", "name2.txt"}) {
        QFile f(dir.filePath(QStringLiteral("sub/") + QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct HideWatch : QObject {
        bool hidden = false;
        QWidget *popupAtHide = nullptr;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Hide && !hidden) {
                hidden = true;
                popupAtHide = QApplication::activePopupWidget();
            }
            return false;
        }
    } watch;
    bool listShown = false;
    TQtPrompts prompts;
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->installEventFilter(&watch);
        auto *edit = dlg->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(edit->completer(), nullptr);
        QApplication::setActiveWindow(dlg);
        edit->setFocus();
        edit->selectAll();
        // The completions come from a model filled on a thread: the list opens once it has them.
        QTest::keyClicks(edit, dir.filePath(QStringLiteral("sub/name")));
        listShown = QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }, 10000);
        if (!listShown) {
            dlg->reject();
            return;
        }
        edit->insert(QStringLiteral("1.txt"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        if (dlg->isVisible())
            dlg->reject();
    });
    TFileDialogParams params;
    params.Title = QStringLiteral("Title");
    params.InitialDir = dir.path();
    const TFileDialogResult result = prompts.getOpenFileNames(params);
    ASSERT_TRUE(listShown) << "the completion list never opened";
    EXPECT_EQ(result.file(), dir.filePath(QStringLiteral("sub/name1.txt")));
    EXPECT_TRUE(watch.hidden);
    EXPECT_EQ(watch.popupAtHide, nullptr) << "the completion list was still open when the dialog hid";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace

namespace {

// A family whose first listed style is slanted (italic or oblique) and which has an upright normal
// one too, among the fixed-pitch families or all: the kind the font dialog got wrong. DejaVu Sans
// Mono (Oblique, Book, Bold Oblique, Bold) where it is installed.
QString FamilyListingASlantedStyleFirst(bool fixedPitch)
{
    const auto slanted = [](const QString &family, const QString &style) {
        return QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
    };
    QStringList families = QFontDatabase::families();
    families.prepend(QStringLiteral("DejaVu Sans Mono"));
    for (const QString &family : families) {
        const QStringList styles = QFontDatabase::styles(family);
        if (styles.size() < 2 || !slanted(family, styles.first()) || (fixedPitch && !QFontDatabase::isFixedPitch(family)))
            continue;
        for (const QString &style : styles)
            if (!slanted(family, style) && QFontDatabase::weight(family, style) == QFont::Normal)
                return family;
    }
    return {};
}

} // namespace

// Choosing a new family in the font dialog (a click on its name) keeps the weight and slant the
// font had: an upright font stays upright though the family lists "Oblique" first.
TEST(Prompts, FontDialogKeepsWeightAndSlantOnANewFamily)
{
    const QString family = FamilyListingASlantedStyleFirst(true);
    // scripts/deps.sh installs the DejaVu fonts, whose "DejaVu Sans Mono" lists "Oblique" first.
    ASSERT_FALSE(family.isEmpty()) << "no installed font family lists a slanted style first";
    const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const struct {
        const char *what;
        QString from; // the family the dialog opens with; empty: the system's fixed-pitch font
        QFont::Weight weight;
        bool italic;
    } cases[] = {
        {"upright normal", general, QFont::Normal, false},
        {"upright bold", general, QFont::Bold, false},
        {"italic", general, QFont::Normal, true},
        // The editor's default font, offered among the fixed-pitch fonts as the configuration
        // does: its name stands for another family, which may be the very one chosen.
        {"from the system's fixed-pitch font", QString(), QFont::Normal, false},
    };
    TQtPrompts prompts;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFont font = c.from.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(c.from);
        font.setPointSize(10);
        font.setWeight(c.weight);
        font.setItalic(c.italic);
        bool clicked = false;
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>()) {
                const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, family, 1,
                                                                   Qt::MatchExactly);
                if (found.isEmpty())
                    continue;
                view->scrollTo(found.first());
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found.first()).center());
                clicked = true;
                break;
            }
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            if (buttons)
                buttons->button(QDialogButtonBox::Ok)->click();
            else
                qobject_cast<QDialog *>(dialog)->reject();
        });
        QColor colour(Qt::black);
        ASSERT_TRUE(prompts.getFontWithColor(font, colour, QStringLiteral("Font"), c.from.isEmpty(), nullptr));
        ASSERT_TRUE(clicked) << "the family list was not found";
        EXPECT_EQ(font.family().toStdString(), family.toStdString());
        EXPECT_EQ(font.style() != QFont::StyleNormal, c.italic);
        EXPECT_EQ(font.weight(), c.weight);
    }
}

namespace {

// The parts of a font dialog a user moves through: its lists (families, styles, sizes, in the
// order the dialog makes them), the size box and the effects' Underline box.
struct FontDialogParts {
    QFontDialog *fonts = nullptr;
    QAbstractItemView *families = nullptr;
    QAbstractItemView *styles = nullptr;
    QAbstractItemView *sizes = nullptr;
    QLineEdit *size = nullptr;
    QCheckBox *underline = nullptr;
};

FontDialogParts PartsOf(QWidget *dialog)
{
    FontDialogParts parts;
    parts.fonts = qobject_cast<QFontDialog *>(dialog);
    if (!parts.fonts)
        parts.fonts = dialog->findChild<QFontDialog *>();
    QList<QAbstractItemView *> lists;
    for (QAbstractItemView *view : dialog->findChildren<QAbstractItemView *>())
        if (qstrcmp(view->metaObject()->className(), "QFontListView") == 0)
            lists << view;
    if (lists.size() == 3) {
        parts.families = lists.at(0);
        parts.styles = lists.at(1);
        parts.sizes = lists.at(2);
    }
    for (QLineEdit *edit : dialog->findChildren<QLineEdit *>())
        if (edit->validator())
            parts.size = edit;
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
        if (box->text().remove(QLatin1Char('&')) == QStringLiteral("Underline"))
            parts.underline = box;
    return parts;
}

// Runs act, from inside the loop of the modal font dialog that the next call brings up, on that
// dialog and its parts.
template <typename F> void OnTheFontDialog(F act)
{
    QTimer::singleShot(0, [act] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            act(dialog, PartsOf(dialog));
    });
}

QStringList RowsOf(const QAbstractItemView *view)
{
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        rows << view->model()->index(row, 0).data().toString();
    return rows;
}

// Every character the same width, measured here: narrow and wide letters, a digit, the space.
bool MeasuresFixedPitch(const QString &family)
{
    QFont font(family);
    font.setPointSize(12);
    const QFontMetricsF fm(font);
    const qreal digit = fm.horizontalAdvance(QStringLiteral("0000"));
    for (const QString &probe : {QStringLiteral("iiii"), QStringLiteral("MMMM"), QStringLiteral("    ")})
        if (std::abs(fm.horizontalAdvance(probe) - digit) > 0.1)
            return false;
    return true;
}

bool IsUnder(const QWidget *widget, const QWidget *dialog)
{
    for (; widget; widget = widget->parentWidget())
        if (widget == dialog)
            return true;
    return false;
}

} // namespace

// Return in the font dialog with the colour (the editor's and the configuration's) is OK wherever
// the focus is in it: the dialog closes at once with the font chosen in it. Return had ended only
// the font part, which vanished and left Color..., OK and Cancel, and the next Return opened the
// colour dialog.
TEST(Prompts, FontDialogReturnIsOkWhereverTheFocusIs)
{
    enum class Part { AsOpened, Families, Styles, Sizes, SizeBox, Underline };
    const struct {
        const char *what;
        Part part;
        std::function<void(QWidget *)> keys; // typed into the part before Return
    } cases[] = {
        {"nothing pressed", Part::AsOpened, [](QWidget *) {}},
        {"family list, another family", Part::Families, [](QWidget *w) { QTest::keyClick(w, Qt::Key_Down); }},
        {"style list, another style", Part::Styles, [](QWidget *w) { QTest::keyClick(w, Qt::Key_Down); }},
        {"size list, another size", Part::Sizes, [](QWidget *w) { QTest::keyClick(w, Qt::Key_Down); }},
        {"size box, a size typed", Part::SizeBox,
         [](QWidget *w) {
             QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
             QTest::keyClicks(w, QStringLiteral("13"));
         }},
        {"effects, Underline ticked", Part::Underline, [](QWidget *w) { QTest::keyClick(w, Qt::Key_Space); }},
    };
    TQtPrompts prompts;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFont font(QStringLiteral("DejaVu Sans Mono"), 10);
        QColor colour(Qt::darkRed);
        QFont expected;
        QString problem = QStringLiteral("the dialog never came up");
        OnTheFontDialog([&](QDialog *dialog, const FontDialogParts &parts) {
            // Keys go where the focus is once the dialog has the keyboard.
            if (!QTest::qWaitForWindowActive(dialog)) {
                problem = QStringLiteral("the dialog never became active");
                dialog->reject();
                return;
            }
            QWidget *target = nullptr;
            switch (c.part) {
            case Part::AsOpened: target = QApplication::focusWidget(); break;
            case Part::Families: target = parts.families; break;
            case Part::Styles: target = parts.styles; break;
            case Part::Sizes: target = parts.sizes; break;
            case Part::SizeBox: target = parts.size; break;
            case Part::Underline: target = parts.underline; break;
            }
            if (!parts.fonts || !target || !IsUnder(target, dialog)) {
                problem = QStringLiteral("the part was not found");
                dialog->reject();
                return;
            }
            target->setFocus();
            c.keys(target);
            expected = parts.fonts->currentFont();
            QTest::keyClick(target, Qt::Key_Return);
            if (dialog->isVisible()) {
                problem = QStringLiteral("the dialog stayed open after Return (font part shown: %1)")
                              .arg(parts.fonts->isVisible() ? "yes" : "no");
                dialog->reject();
                return;
            }
            problem.clear();
        });
        const bool confirmed = prompts.getFontWithColor(font, colour, QStringLiteral("Font"), true, nullptr);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        EXPECT_TRUE(confirmed);
        if (!confirmed)
            continue;
        EXPECT_EQ(font.family().toStdString(), expected.family().toStdString());
        EXPECT_EQ(font.pointSize(), expected.pointSize());
        EXPECT_EQ(font.weight(), expected.weight());
        EXPECT_EQ(font.style(), expected.style());
        EXPECT_EQ(font.underline(), expected.underline());
        EXPECT_EQ(colour, QColor(Qt::darkRed));
        if (c.part == Part::SizeBox)
            EXPECT_EQ(font.pointSize(), 13);
        if (c.part == Part::Underline)
            EXPECT_TRUE(font.underline());
    }
}

// Escape in the font dialog with the colour is Cancel wherever the focus is: the dialog closes at
// once and the font stays as it was. It too had ended only the font part.
TEST(Prompts, FontDialogEscapeIsCancelWhereverTheFocusIs)
{
    const struct {
        const char *what;
        std::function<QWidget *(const FontDialogParts &)> part;
    } cases[] = {
        {"family list", [](const FontDialogParts &p) -> QWidget * { return p.families; }},
        {"style list", [](const FontDialogParts &p) -> QWidget * { return p.styles; }},
        {"size box", [](const FontDialogParts &p) -> QWidget * { return p.size; }},
    };
    TQtPrompts prompts;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QFont before(QStringLiteral("DejaVu Sans Mono"), 10);
        QFont font = before;
        QColor colour(Qt::darkRed);
        QString problem = QStringLiteral("the dialog never came up");
        OnTheFontDialog([&](QDialog *dialog, const FontDialogParts &parts) {
            QWidget *target = c.part(parts);
            if (!target || !QTest::qWaitForWindowActive(dialog)) {
                problem = QStringLiteral("the part was not found or the dialog never became active");
                dialog->reject();
                return;
            }
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Down);
            QTest::keyClick(target, Qt::Key_Escape);
            if (dialog->isVisible()) {
                problem = QStringLiteral("the dialog stayed open after Escape");
                dialog->reject();
                return;
            }
            problem.clear();
        });
        EXPECT_FALSE(prompts.getFontWithColor(font, colour, QStringLiteral("Font"), true, nullptr));
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        EXPECT_EQ(font, before);
    }
}

// The font dialogs that ask for a fixed-pitch font offer fixed-pitch families only: a proportional
// family would draw its letters over each other in the editor's cells. Qt's own option left every
// family in. A font given that is no fixed-pitch family (a stored choice) opens the dialog on the
// fixed-pitch font the editor draws in its place.
TEST(Prompts, FontDialogOffersFixedPitchFamiliesOnly)
{
    // scripts/deps.sh installs the DejaVu fonts: proportional families beside a fixed-pitch one.
    ASSERT_TRUE(QFontDatabase::hasFamily(QStringLiteral("DejaVu Serif")));
    ASSERT_TRUE(QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans Mono")));
    QStringList fixedPitch; // every installed family that is, to be offered
    for (const QString &family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family) && QFontDatabase::isFixedPitch(family) && MeasuresFixedPitch(family))
            fixedPitch << family;
    const struct {
        const char *what;
        bool withColour;
        QString from;
    } cases[] = {
        {"with the colour, from a fixed-pitch font", true, QStringLiteral("DejaVu Sans Mono")},
        {"with the colour, from a proportional font", true, QStringLiteral("DejaVu Serif")},
        {"font alone, from a fixed-pitch font", false, QStringLiteral("DejaVu Sans Mono")},
        {"font alone, from a proportional font", false, QStringLiteral("DejaVu Serif")},
    };
    TQtPrompts prompts;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList offered;
        QString current;
        OnTheFontDialog([&](QDialog *dialog, const FontDialogParts &parts) {
            if (parts.families) {
                offered = RowsOf(parts.families);
                current = parts.families->currentIndex().data().toString();
            }
            if (auto *buttons = dialog->findChild<QDialogButtonBox *>(); buttons && buttons->isVisible())
                buttons->button(QDialogButtonBox::Ok)->click();
            else
                dialog->reject();
        });
        QFont font(c.from, 11);
        QColor colour(Qt::black);
        const bool confirmed = c.withColour ? prompts.getFontWithColor(font, colour, QStringLiteral("Font"), true, nullptr)
                                            : prompts.getFont(font, QStringLiteral("Font"), true, nullptr);
        ASSERT_TRUE(confirmed);
        for (const QString &family : offered)
            EXPECT_TRUE(QFontDatabase::isFixedPitch(family) && MeasuresFixedPitch(family))
                << family.toStdString() << " is offered and is not fixed pitch";
        EXPECT_EQ(offered.join(QLatin1Char('|')).toStdString(), fixedPitch.join(QLatin1Char('|')).toStdString());
        EXPECT_TRUE(offered.contains(current)) << "the family selected: " << current.toStdString();
        EXPECT_TRUE(MeasuresFixedPitch(font.family())) << "the font confirmed: " << font.family().toStdString();
        EXPECT_EQ(font.pointSize(), 11);
    }
}

namespace {

// Whether a style name gives a width other than normal.
bool NamesAWidth(const QString &style)
{
    static const QRegularExpression width(QStringLiteral("condensed|narrow|compressed|expanded|extended|wide"),
                                          QRegularExpression::CaseInsensitiveOption);
    return style.contains(width);
}

// A family that lists an upright normal-weight style of another width (DejaVu Sans: "Condensed")
// before its normal one ("Book"): the kind the font dialog got wrong.
QString FamilyListingANarrowStyleFirst(const QStringList &candidates)
{
    for (const QString &family : candidates) {
        const auto upright = [&](const QString &style) {
            return QFontDatabase::font(family, style, 12).style() == QFont::StyleNormal
                && QFontDatabase::weight(family, style) == QFont::Normal;
        };
        bool narrowSeen = false;
        for (const QString &style : QFontDatabase::styles(family)) {
            if (!upright(style))
                continue;
            if (NamesAWidth(style))
                narrowSeen = true;
            else if (narrowSeen)
                return family;
            else
                break;
        }
    }
    return {};
}

} // namespace

// A new family chosen in the font dialog keeps the width as well as the weight and slant: a
// normal-width font stays normal width though the family lists "Condensed" before "Book", and a
// narrow style the user picked carries over to the next family.
TEST(Prompts, FontDialogKeepsTheWidthOnANewFamily)
{
    // scripts/deps.sh installs the DejaVu fonts with their condensed faces.
    const QString narrowFirst = FamilyListingANarrowStyleFirst({QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Serif")});
    ASSERT_FALSE(narrowFirst.isEmpty()) << "no installed font family lists a condensed style first";
    const QString other = narrowFirst == QStringLiteral("DejaVu Sans") ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans");
    const struct {
        const char *what;
        QString from;
        QFont::Weight weight;
        bool italic;
        QString pick;    // a style picked in the first family before the new one; empty: none
        QString family;  // the new family
        bool narrow;     // the style it gets names a width
    } cases[] = {
        {"upright normal", QStringLiteral("DejaVu Sans Mono"), QFont::Normal, false, QString(), narrowFirst, false},
        {"bold", QStringLiteral("DejaVu Sans Mono"), QFont::Bold, false, QString(), narrowFirst, false},
        {"slanted", QStringLiteral("DejaVu Sans Mono"), QFont::Normal, true, QString(), narrowFirst, false},
        {"a condensed style picked", other, QFont::Normal, false, QStringLiteral("Condensed"), narrowFirst, true},
    };
    TQtPrompts prompts;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString problem = QStringLiteral("the dialog never came up");
        QString style;
        OnTheFontDialog([&](QDialog *dialog, const FontDialogParts &parts) {
            const auto click = [](QAbstractItemView *view, const QString &text) {
                const QModelIndexList found =
                    view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
                if (found.isEmpty())
                    return false;
                view->scrollTo(found.first());
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found.first()).center());
                return view->currentIndex() == found.first();
            };
            problem.clear();
            if (!parts.families || !parts.styles)
                problem = QStringLiteral("the lists were not found");
            else if (!c.pick.isEmpty() && !click(parts.styles, c.pick))
                problem = QStringLiteral("the style to pick was not offered");
            else if (!click(parts.families, c.family))
                problem = QStringLiteral("the new family was not offered");
            else
                style = parts.styles->currentIndex().data().toString();
            dialog->reject();
        });
        QFont font(c.from, 10);
        font.setWeight(c.weight);
        font.setItalic(c.italic);
        EXPECT_FALSE(prompts.getFont(font, QStringLiteral("Font"), false, nullptr));
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        EXPECT_EQ(NamesAWidth(style), c.narrow) << "style: " << style.toStdString();
        EXPECT_EQ(QFontDatabase::weight(c.family, style), int(c.weight)) << "style: " << style.toStdString();
        EXPECT_EQ(QFontDatabase::font(c.family, style, 12).style() != QFont::StyleNormal, c.italic)
            << "style: " << style.toStdString();
    }
}
