#include "platform/prompts.h"

#include "platform/fixedfont.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QAbstractItemView>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QItemSelectionModel>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

struct ButtonInfo {
    TMsgDlgBtn Button;
    const char *Name;
};

// Shown left to right in this order, as the original message dialog lays them out.
constexpr ButtonInfo ButtonTable[] = {
    {mbYes, "Yes"},     {mbNo, "No"},         {mbOK, "OK"},
    {mbCancel, "Cancel"}, {mbAbort, "Abort"}, {mbRetry, "Retry"},
    {mbIgnore, "Ignore"}, {mbAll, "All"},     {mbNoToAll, "NoToAll"},
    {mbYesToAll, "YesToAll"}, {mbHelp, "Help"},
};

QString buttonName(TMsgDlgBtn button)
{
    for (const auto &info : ButtonTable)
        if (info.Button == button)
            return QString::fromLatin1(info.Name);
    return QStringLiteral("None");
}

QString buttonNames(TMsgDlgButtons buttons)
{
    QStringList names;
    for (TMsgDlgBtn b : ButtonsInOrder(buttons))
        names << buttonName(b);
    return names.join(QLatin1Char(','));
}

QMessageBox::StandardButton standardButton(TMsgDlgBtn button)
{
    switch (button) {
    case mbYes: return QMessageBox::Yes;
    case mbNo: return QMessageBox::No;
    case mbOK: return QMessageBox::Ok;
    case mbCancel: return QMessageBox::Cancel;
    case mbAbort: return QMessageBox::Abort;
    case mbRetry: return QMessageBox::Retry;
    case mbIgnore: return QMessageBox::Ignore;
    case mbNoToAll: return QMessageBox::NoToAll;
    case mbYesToAll: return QMessageBox::YesToAll;
    case mbHelp: return QMessageBox::Help;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon boxIcon(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QMessageBox::Warning;
    case mtError: return QMessageBox::Critical;
    case mtInformation: return QMessageBox::Information;
    case mtConfirmation: return QMessageBox::Question;
    case mtCustom: break;
    }
    return QMessageBox::NoIcon;
}

QString kindName(TPromptKind kind)
{
    switch (kind) {
    case TPromptKind::Message: return QStringLiteral("message box");
    case TPromptKind::Input: return QStringLiteral("input box");
    case TPromptKind::OpenFiles: return QStringLiteral("open dialog");
    case TPromptKind::SaveFile: return QStringLiteral("save dialog");
    case TPromptKind::Directory: return QStringLiteral("folder dialog");
    case TPromptKind::Font: return QStringLiteral("font dialog");
    case TPromptKind::Color: return QStringLiteral("colour dialog");
    case TPromptKind::Modal: return QStringLiteral("modal form");
    }
    return {};
}

QString describe(const TPromptRecord &r)
{
    return kindName(r.Kind) + QStringLiteral(" \"") + r.Caption + QStringLiteral("\" (") + r.Text
           + QLatin1Char(')');
}

// An open or save dialog as asked: its title, filter and proposed file name.
TPromptRecord fileDialogRecord(TPromptKind kind, const TFileDialogParams &params)
{
    TPromptRecord record;
    record.Kind = kind;
    record.Caption = params.Title;
    record.Text = params.Filter;
    record.Value = params.FileName;
    record.File = params;
    return record;
}

TPrompts *&currentPrompts()
{
    static TPrompts *current = nullptr;
    return current;
}

// The open and save dialogs: the name typed into the box is what they accept.
//
// Typing a path into the name box selects in the list each folder the box names on the way there
// ("/dev" on the way to "/dev/zero"); Qt's dialog takes that selection back only while the box has
// the keyboard focus, and on accepting it prefers the list's selection to the box. When the focus
// was away for a moment while the rest was typed (a busy machine, where the completion list comes
// and goes), the folder stayed selected, and Return went into that folder instead of taking the
// typed file: the dialog stayed open, as if the keys had been lost. A selected folder that lies on
// the typed path, or on the path of another selected entry (the typed file, once found, is
// selected too), is such a leftover; it is dropped from the selection before the dialog accepts.
//
// Return typed while the name box's completion list is open accepts the dialog and leaves the list
// open: Qt closes it only when the dialog is destroyed, after the caller has done its work (opened
// the file). Until then the list holds the keyboard and mouse grab, so the keys and clicks a user
// aimed at the main window went to the list and were lost with it. The list is closed before the
// dialog goes, so that the grab ends before the window manager hands the focus back.
class TFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        dropFoldersOnTheTypedPath();
        QFileDialog::accept();
    }

    void done(int result) override
    {
        // Every popup open now is this modal dialog's own; one that stays open ends the loop.
        QWidget *last = nullptr;
        while (QWidget *popup = QApplication::activePopupWidget()) {
            if (popup == last)
                break;
            last = popup;
            popup->close();
        }
        QFileDialog::done(result);
    }

protected:
    void dropFoldersOnTheTypedPath()
    {
        const auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        const auto *list = findChild<QAbstractItemView *>(QStringLiteral("listView"));
        QItemSelectionModel *selection = list ? list->selectionModel() : nullptr;
        if (!edit || !selection)
            return;
        // The paths the folders may lie on: the typed name (unless it is several quoted names, which
        // come from the list) and every selected entry (the dialog selects the typed file too, and
        // may then have put its bare name into the box).
        QStringList paths;
        QString text = edit->text();
        if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
            text = QDir::homePath() + text.mid(1);
        if (!text.isEmpty() && !text.contains(QLatin1Char('"')))
            paths << QDir::cleanPath(directory().absoluteFilePath(text));
        const QModelIndexList rows = selection->selectedRows();
        const qsizetype firstRow = paths.size();
        for (const QModelIndex &row : rows)
            paths << QDir::cleanPath(row.data(QFileSystemModel::FilePathRole).toString());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QString folder = paths.at(firstRow + i);
            if (folder.isEmpty())
                continue;
            if (!folder.endsWith(QLatin1Char('/')))
                folder += QLatin1Char('/');
            if (std::any_of(paths.cbegin(), paths.cend(), [&](const QString &p) { return p.startsWith(folder); }))
                selection->select(rows.at(i), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
    }
};

// An open dialog that can offer one missing name, typed into its box, for creation: Qt's own check
// refuses every missing name once several files may be chosen (and greys its Open button for one).
// Names of several files are still checked by the dialog itself.
class TOpenDialog : public TFileDialog
{
public:
    TOpenDialog(QWidget *parent, std::function<bool(const QString &)> askCreate)
        : TFileDialog(parent), FAskCreate(std::move(askCreate))
    {
    }

    void accept() override
    {
        dropFoldersOnTheTypedPath();
        if (creatable()) {
            if (FAskCreate(selectedFiles().first()))
                QDialog::accept();
            return; // No: the dialog stays for another name
        }
        QFileDialog::accept();
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        QFileDialog::showEvent(event);
        if (!FAskCreate || FHooked)
            return;
        auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!edit || !buttons)
            return;
        FHooked = true;
        // After the dialog's own update, which greys the button for a missing name.
        connect(edit, &QLineEdit::textChanged, this, [this, buttons] {
            QPushButton *open = buttons->button(QDialogButtonBox::Open);
            if (open && creatable())
                open->setEnabled(true);
        });
    }

private:
    std::function<bool(const QString &)> FAskCreate;
    bool FHooked = false;

    // One name, missing, in a folder that exists.
    bool creatable() const
    {
        if (!FAskCreate)
            return false;
        const QStringList files = selectedFiles();
        if (files.size() != 1)
            return false;
        const QFileInfo info(files.first());
        return !info.exists() && !info.fileName().isEmpty() && QFileInfo(info.absolutePath()).isDir();
    }
};

int selectedFilterIndex(const QFileDialog &dlg)
{
    // By position: two entries may show the same name.
    if (const auto *types = dlg.findChild<const QComboBox *>(QStringLiteral("fileTypeCombo")))
        return types->currentIndex() + 1;
    return int(dlg.nameFilters().indexOf(dlg.selectedNameFilter())) + 1;
}

} // namespace

QString WithCause(const QString &message, const QString &cause)
{
    return cause.isEmpty() ? message : message + QStringLiteral("\n\n") + cause;
}

QString UnableToOpenText(const QString &path, const QString &cause)
{
    return WithCause(QStringLiteral("Unable to open ") + QDir::toNativeSeparators(path) + QLatin1Char('!'), cause);
}

QString DefaultCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return QStringLiteral("Warning");
    case mtError: return QStringLiteral("Error");
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtCustom: break;
    }
    return QApplication::applicationName();
}

TMsgDlgBtn EscapeButton(TMsgDlgButtons buttons)
{
    for (TMsgDlgBtn b : {mbCancel, mbNo, mbOK})
        if (buttons.testFlag(b))
            return b;
    const auto order = ButtonsInOrder(buttons);
    return order.isEmpty() ? mbNone : order.first();
}

QList<TMsgDlgBtn> ButtonsInOrder(TMsgDlgButtons buttons)
{
    QList<TMsgDlgBtn> result;
    for (const auto &info : ButtonTable)
        if (buttons.testFlag(info.Button))
            result << info.Button;
    return result;
}

QStringList QtFilePatterns(const QString &mask)
{
    if (!mask.endsWith(QLatin1String(".*")))
        return {mask};
    const QString stem = mask.chopped(2);
    // A stem ending in "*" already takes every name the mask with its extension takes.
    if (stem.endsWith(QLatin1Char('*')))
        return {stem};
    return {mask, stem};
}

QString QtNameFilters(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QStringList patterns;
        for (QString &m : masks) {
            m = m.trimmed();
            for (const QString &p : QtFilePatterns(m))
                if (!patterns.contains(p))
                    patterns << p;
        }
        QString name = parts.at(i).trimmed();
        // Names that already show their masks ("Text files (*.txt)") keep them as they are.
        if (!name.endsWith(QLatin1Char(')')))
            name += QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
        filters << name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

void PrepareFileDialog(QFileDialog &dlg, const TFileDialogParams &params)
{
    dlg.setWindowTitle(params.Title);
    if (!params.InitialDir.isEmpty())
        dlg.setDirectory(params.InitialDir);
    const QStringList filters = QtNameFilters(params.Filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        // Before the filters: the list of types is filled with the names it is to show.
        dlg.setOption(QFileDialog::HideNameFilterDetails, true);
        dlg.setNameFilters(filters);
        const int index = params.FilterIndex - 1;
        if (index >= 0 && index < filters.size())
            dlg.selectNameFilter(filters.at(index));
    }
    if (!params.DefaultExt.isEmpty())
        dlg.setDefaultSuffix(params.DefaultExt);
    if (!params.FileName.isEmpty())
        dlg.selectFile(params.FileName);
    if (params.Options.testFlag(ofHideReadOnly))
        dlg.setOption(QFileDialog::ReadOnly, false);
}

// The width a style name gives (100 normal, less condensed, more expanded): the font database
// tells weight and slant of a style but not its width, which only its name carries ("Condensed
// Bold", "SemiExpanded").
static int StyleStretch(const QString &style)
{
    QString name = style.toLower();
    name.remove(QLatin1Char(' '));
    name.remove(QLatin1Char('-'));
    static const struct {
        const char *word;
        int stretch;
    } widths[] = {
        // Longer names first: "semicondensed" also contains "condensed".
        {"ultracondensed", QFont::UltraCondensed}, {"extracondensed", QFont::ExtraCondensed},
        {"semicondensed", QFont::SemiCondensed},   {"condensed", QFont::Condensed},
        {"narrow", QFont::Condensed},              {"compressed", QFont::Condensed},
        {"ultraexpanded", QFont::UltraExpanded},   {"extraexpanded", QFont::ExtraExpanded},
        {"semiexpanded", QFont::SemiExpanded},     {"expanded", QFont::Expanded},
        {"extended", QFont::Expanded},             {"wide", QFont::Expanded},
    };
    for (const auto &w : widths)
        if (name.contains(QLatin1String(w.word)))
            return w.stretch;
    return QFont::Unstretched;
}

// Qt's font dialog, on a new family, looks for the style of the same name and otherwise takes
// the family's first listed style. The upright normal style goes by several names ("Regular",
// "Book"), some families list a slanted style first (DejaVu Sans Mono: Oblique, Book, Bold
// Oblique, Bold) and some a narrow one before the normal width (DejaVu Sans: ... Condensed, ...
// Book), so choosing such a family picked an italic or a condensed font. This keeps the slant,
// width and weight the user has (the font the dialog was opened with, or the style the user
// picked since) and, on a new family, selects that family's style nearest to them.
class TFontStyleKeeper : public QObject
{
public:
    TFontStyleKeeper(QFontDialog &dialog, const QFont &initial)
        : QObject(&dialog), Italic(initial.style() != QFont::StyleNormal), Weight(initial.weight()),
          Stretch(initial.stretch() > 0 ? initial.stretch() : StyleStretch(initial.styleName()))
    {
        // The dialog's lists, in the order it makes them: families, styles, sizes.
        QList<QListView *> lists;
        for (QListView *view : dialog.findChildren<QListView *>())
            if (qstrcmp(view->metaObject()->className(), "QFontListView") == 0)
                lists << view;
        if (lists.size() < 2)
            return;
        Families = lists.at(0);
        Styles = lists.at(1);
        // The family as the list names it: the font's own family may be another one that the
        // name stands for ("Monospace" is "DejaVu Sans Mono").
        Family = family();
        selectNearest();
        connect(&dialog, &QFontDialog::currentFontChanged, this, [this] { changed(); });
    }

private:
    // Italic or oblique: QFontDatabase::italic() is true for italic styles only.
    static bool slanted(const QString &family, const QString &style)
    {
        return QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
    }

    QString family() const { return Families->currentIndex().data().toString(); }
    QString style() const { return Styles->currentIndex().data().toString(); }

    void changed()
    {
        if (Selecting)
            return;
        const QString now = family();
        if (now == Family) {
            // The user's own pick within the family: later families follow it.
            Italic = slanted(Family, style());
            Weight = QFontDatabase::weight(Family, style());
            Stretch = StyleStretch(style());
            return;
        }
        Family = now;
        selectNearest();
    }

    void selectNearest()
    {
        const QAbstractItemModel *model = Styles->model();
        if (!model)
            return;
        // Slant first, then width (a step of width, 12 or 13, outweighs the step from normal to
        // medium, 100, but not the one from normal to bold, 300), then weight.
        int best = -1;
        int bestScore = 0;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString style = model->index(row, 0).data().toString();
            const bool italic = slanted(Family, style);
            const int score = (italic != Italic ? 100000 : 0) + 10 * std::abs(StyleStretch(style) - Stretch)
                + std::abs(QFontDatabase::weight(Family, style) - Weight);
            if (best < 0 || score < bestScore) {
                best = row;
                bestScore = score;
            }
        }
        if (best < 0 || Styles->currentIndex().row() == best)
            return;
        Selecting = true;
        Styles->setCurrentIndex(model->index(best, 0));
        Selecting = false;
    }

    QListView *Families = nullptr;
    QListView *Styles = nullptr;
    QString Family;
    bool Italic;
    int Weight;
    int Stretch;
    bool Selecting = false;
};

void KeepFontStyleAcrossFamilies(QFontDialog &dialog, const QFont &initial)
{
    new TFontStyleKeeper(dialog, initial);
}

// Qt's font dialog reads its fixed-pitch option only when it fills its family list, which it does
// once as it is made (before any option can be set) and again when the writing system changes, so
// it offered every family. This fills the list again with the option set, and then (and after
// each change of writing system) takes out the families the font database calls fixed pitch that
// are not drawn so.
static void OfferFixedPitchOnly(QFontDialog &dialog)
{
    QListView *families = nullptr;
    for (QListView *view : dialog.findChildren<QListView *>())
        if (qstrcmp(view->metaObject()->className(), "QFontListView") == 0) {
            families = view;
            break;
        }
    auto *writingSystems = dialog.findChild<QComboBox *>();
    if (!families || !writingSystems)
        return;
    dialog.setOption(QFontDialog::MonospacedFonts);
    const auto weed = [families] {
        QAbstractItemModel *model = families->model();
        if (!model)
            return;
        for (int row = model->rowCount() - 1; row >= 0; --row)
            if (!IsFixedPitchFamily(model->index(row, 0).data().toString()))
                model->removeRow(row);
        if (!families->currentIndex().isValid() && model->rowCount() > 0)
            families->setCurrentIndex(model->index(0, 0));
    };
    // Connected after the dialog's own handler, so it runs on the list that one has filled.
    QObject::connect(writingSystems, &QComboBox::activated, &dialog, weed);
    // Refilling puts the writing system's sample into the sample box: the dialog's own stays.
    auto *sample = dialog.findChild<QLineEdit *>(QStringLiteral("qt_fontDialog_sampleEdit"));
    const QString sampleText = sample ? sample->text() : QString();
    emit writingSystems->activated(writingSystems->currentIndex());
    if (sample)
        sample->setText(sampleText);
}

// The font dialog embedded in one that adds the colour: what would end it (Return in its family
// or style list, Escape) ends the dialog around it, which has the buttons. On its own it would
// just hide, leaving the outer dialog with its buttons and nothing else. Return anywhere else in
// it (the size box, the effects) goes on to the outer dialog, whose default button is OK.
class TEmbeddedFontDialog : public QFontDialog
{
public:
    TEmbeddedFontDialog(const QFont &initial, QDialog &outer) : QFontDialog(initial, &outer), Outer(outer) {}

protected:
    void done(int result) override { Outer.done(result); }

    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->ignore();
            return;
        }
        QFontDialog::keyPressEvent(e);
    }

private:
    QDialog &Outer;
};

// ---- TQtPrompts ----

QString MessageBoxText(const QString &caption, const QString &text, const QList<QAbstractButton *> &buttons)
{
    const QString rule = QStringLiteral("---------------------------\n");
    QString names;
    for (const QAbstractButton *b : buttons)
        names += QString(b->text()).remove(QLatin1Char('&')) + QStringLiteral("   ");
    return rule + caption + QLatin1Char('\n') + rule + text + QLatin1Char('\n') + rule + names + QLatin1Char('\n') + rule;
}

TMsgDlgBtn TQtPrompts::messageBox(const QString &caption, const QString &text, TMsgDlgType type,
                                  TMsgDlgButtons buttons, TMsgDlgBtn defaultButton, QWidget *parent)
{
    if (!buttons)
        buttons = mbOK;
    QMessageBox box(boxIcon(type), caption, text, QMessageBox::NoButton, parent);
    QList<std::pair<QAbstractButton *, TMsgDlgBtn>> made;
    for (TMsgDlgBtn b : ButtonsInOrder(buttons)) {
        QAbstractButton *button = nullptr;
        if (b == mbAll)
            button = box.addButton(QStringLiteral("&All"), QMessageBox::AcceptRole);
        else
            button = box.addButton(standardButton(b));
        made.append({button, b});
        if (b == defaultButton)
            box.setDefaultButton(qobject_cast<QPushButton *>(button));
    }
    const TMsgDlgBtn escape = EscapeButton(buttons);
    for (const auto &[button, b] : made)
        if (b == escape)
            box.setEscapeButton(button);
    // Ctrl+C copies the box as text (caption, message, buttons), so that a message can be pasted
    // into a report whole.
    auto *copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box, [&box] {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(MessageBoxText(box.windowTitle(), box.text(), box.buttons()));
    });
    box.exec();
    for (const auto &[button, b] : made)
        if (button == box.clickedButton())
            return b;
    return escape;
}

bool TQtPrompts::inputQuery(const QString &caption, const QString &prompt, QString &value,
                            QWidget *parent)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = text;
    return ok;
}

bool TQtPrompts::inputNumber(const QString &caption, const QString &prompt, QString &value,
                             QWidget *parent)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(value);
    if (auto *box = dialog.findChild<QLineEdit *>())
        box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    if (execModal(dialog) != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

TFileDialogResult TQtPrompts::getOpenFileNames(const TFileDialogParams &params)
{
    const bool multi = params.Options.testFlag(ofAllowMultiSelect);
    const bool offerCreate = params.Options.testFlag(ofCreatePrompt) && !params.Options.testFlag(ofFileMustExist);
    TOpenDialog *shown = nullptr;
    std::function<bool(const QString &)> askCreate;
    if (offerCreate)
        askCreate = [this, &params, &shown](const QString &name) {
            const QString question = name + QStringLiteral("\nThis file does not exist.\nCreate the file?");
            return messageBox(params.Title, question, mtWarning, mbYesNo, mbYes, shown) == mbYes;
        };
    TOpenDialog dlg(params.Parent, askCreate);
    shown = &dlg;
    PrepareFileDialog(dlg, params);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dlg.exec() != QDialog::Accepted)
        return {{}, params.FilterIndex};
    return {dlg.selectedFiles(), selectedFilterIndex(dlg)};
}

TFileDialogResult TQtPrompts::getSaveFileName(const TFileDialogParams &params)
{
    TFileDialog dlg(params.Parent);
    PrepareFileDialog(dlg, params);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !params.Options.testFlag(ofOverwritePrompt));
    if (dlg.exec() != QDialog::Accepted)
        return {{}, params.FilterIndex};
    return {dlg.selectedFiles().mid(0, 1), selectedFilterIndex(dlg)};
}

QString TQtPrompts::getExistingDirectory(const QString &caption, const QString &initialDir,
                                         QWidget *parent)
{
    return QFileDialog::getExistingDirectory(parent, caption, initialDir);
}

bool TQtPrompts::getFont(QFont &font, const QString &caption, bool fixedPitchOnly, QWidget *parent)
{
    // A font that is not drawn fixed pitch is not among the families offered: the dialog starts
    // with the font the editor draws in its place.
    const QFont start = fixedPitchOnly ? DrawableFixedFont(font) : font;
    QFontDialog dialog(start, parent);
    dialog.setWindowTitle(caption);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (fixedPitchOnly)
        OfferFixedPitchOnly(dialog);
    KeepFontStyleAcrossFamilies(dialog, start);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.currentFont();
    return true;
}

bool TQtPrompts::getColor(QColor &color, const QString &caption, QWidget *parent)
{
    const QColor chosen = QColorDialog::getColor(color, parent, caption);
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

bool TQtPrompts::getFontWithColor(QFont &font, QColor &color, const QString &caption, bool fixedPitchOnly,
                                  QWidget *parent)
{
    // Qt's font dialog offers the effects but no colour: it is embedded with a colour button.
    QDialog dialog(parent);
    dialog.setWindowTitle(caption);
    auto *layout = new QVBoxLayout(&dialog);
    const QFont start = fixedPitchOnly ? DrawableFixedFont(font) : font;
    auto *fonts = new TEmbeddedFontDialog(start, dialog);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    fonts->setWindowFlags(Qt::Widget);
    if (fixedPitchOnly)
        OfferFixedPitchOnly(*fonts);
    KeepFontStyleAcrossFamilies(*fonts, start);
    layout->addWidget(fonts);

    QColor chosen = color;
    auto *row = new QHBoxLayout;
    auto *colorButton = new QPushButton(QStringLiteral("&Color..."), &dialog);
    auto *swatch = new QLabel(&dialog);
    swatch->setFixedSize(40, 20);
    swatch->setFrameShape(QFrame::Box);
    auto paint = [swatch, &chosen] {
        swatch->setStyleSheet(QStringLiteral("background: %1;").arg(chosen.name()));
    };
    paint();
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        const QColor picked = QColorDialog::getColor(chosen, &dialog, QStringLiteral("Color"));
        if (picked.isValid()) {
            chosen = picked;
            paint();
        }
    });
    row->addWidget(colorButton);
    row->addWidget(swatch);
    row->addStretch(1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Return is OK. Said outright: the button box would leave it unsaid, seeing the embedded
    // dialog's own (hidden) OK as a default already, and the first button the focus passes
    // ("Color...") would take Return instead.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    row->addWidget(buttons);
    layout->addLayout(row);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = fonts->currentFont();
    color = chosen;
    return true;
}

int TQtPrompts::execModal(QDialog &dialog)
{
    return dialog.exec();
}

// ---- TScriptedPrompts ----

TScriptedPrompts &TScriptedPrompts::pushButton(TMsgDlgBtn button)
{
    Answers.emplace_back(button);
    return *this;
}

TScriptedPrompts &TScriptedPrompts::pushInput(std::optional<QString> text)
{
    Answers.emplace_back(InputAnswer{std::move(text)});
    return *this;
}

TScriptedPrompts &TScriptedPrompts::pushFiles(QStringList files, int filterIndex)
{
    Answers.emplace_back(FilesAnswer{std::move(files), filterIndex});
    return *this;
}

TScriptedPrompts &TScriptedPrompts::pushDirectory(QString folder)
{
    Answers.emplace_back(DirectoryAnswer{std::move(folder)});
    return *this;
}

TScriptedPrompts &TScriptedPrompts::pushFont(std::optional<QFont> font)
{
    Answers.emplace_back(std::move(font));
    return *this;
}

TScriptedPrompts &TScriptedPrompts::pushFontWithColor(std::optional<std::pair<QFont, QColor>> choice)
{
    Answers.emplace_back(FontColorAnswer{std::move(choice)});
    return *this;
}

TScriptedPrompts &TScriptedPrompts::pushColor(std::optional<QColor> color)
{
    Answers.emplace_back(std::move(color));
    return *this;
}

TScriptedPrompts &TScriptedPrompts::pushModal(ModalScript script)
{
    Answers.emplace_back(std::move(script));
    return *this;
}

void TScriptedPrompts::fail(const QString &message)
{
    Errors << message;
    if (OnError)
        OnError(message);
}

template <typename T> std::optional<T> TScriptedPrompts::take(const TPromptRecord &record)
{
    Asked << record;
    if (OnAsk)
        OnAsk(record);
    if (Answers.empty()) {
        fail(QStringLiteral("no answer scripted for the ") + describe(record));
        return std::nullopt;
    }
    Answer answer = std::move(Answers.front());
    Answers.pop_front();
    if (auto *value = std::get_if<T>(&answer))
        return std::move(*value);
    fail(QStringLiteral("the scripted answer does not fit the ") + describe(record));
    return std::nullopt;
}

TMsgDlgBtn TScriptedPrompts::messageBox(const QString &caption, const QString &text,
                                        TMsgDlgType type, TMsgDlgButtons buttons,
                                        TMsgDlgBtn defaultButton, QWidget *)
{
    if (!buttons)
        buttons = mbOK;
    TPromptRecord record;
    record.Kind = TPromptKind::Message;
    record.Caption = caption;
    record.Text = text;
    record.Type = type;
    record.Buttons = buttons;
    record.DefaultButton = defaultButton;
    const auto answer = take<TMsgDlgBtn>(record);
    if (!answer)
        return EscapeButton(buttons);
    if (!buttons.testFlag(*answer)) {
        fail(QStringLiteral("the answer %1 is not among the buttons %2 of the ")
                 .arg(buttonName(*answer), buttonNames(buttons))
             + describe(record));
        return EscapeButton(buttons);
    }
    return *answer;
}

bool TScriptedPrompts::inputQuery(const QString &caption, const QString &prompt, QString &value,
                                  QWidget *)
{
    TPromptRecord record;
    record.Kind = TPromptKind::Input;
    record.Caption = caption;
    record.Text = prompt;
    record.Value = value;
    const auto answer = take<InputAnswer>(record);
    if (!answer || !answer->Text)
        return false;
    value = *answer->Text;
    return true;
}

TFileDialogResult TScriptedPrompts::getOpenFileNames(const TFileDialogParams &params)
{
    const TPromptRecord record = fileDialogRecord(TPromptKind::OpenFiles, params);
    const auto answer = take<FilesAnswer>(record);
    if (!answer)
        return {{}, params.FilterIndex};
    if (answer->Files.size() > 1 && !params.Options.testFlag(ofAllowMultiSelect)) {
        fail(QStringLiteral("several files scripted for the single-choice ") + describe(record));
        return {answer->Files.mid(0, 1), answer->FilterIndex};
    }
    return {answer->Files, answer->FilterIndex};
}

TFileDialogResult TScriptedPrompts::getSaveFileName(const TFileDialogParams &params)
{
    const TPromptRecord record = fileDialogRecord(TPromptKind::SaveFile, params);
    const auto answer = take<FilesAnswer>(record);
    if (!answer)
        return {{}, params.FilterIndex};
    if (answer->Files.size() > 1)
        fail(QStringLiteral("several files scripted for the ") + describe(record));
    return {answer->Files.mid(0, 1), answer->FilterIndex};
}

QString TScriptedPrompts::getExistingDirectory(const QString &caption, const QString &initialDir,
                                               QWidget *)
{
    TPromptRecord record;
    record.Kind = TPromptKind::Directory;
    record.Caption = caption;
    record.Value = initialDir;
    const auto answer = take<DirectoryAnswer>(record);
    return answer ? answer->Folder : QString();
}

bool TScriptedPrompts::getFont(QFont &font, const QString &caption, bool fixedPitchOnly, QWidget *)
{
    TPromptRecord record;
    record.Kind = TPromptKind::Font;
    record.Caption = caption;
    record.Value = font.toString();
    record.Text = fixedPitchOnly ? QStringLiteral("fixed pitch") : QString();
    const auto answer = take<std::optional<QFont>>(record);
    if (!answer || !*answer)
        return false;
    font = **answer;
    return true;
}

bool TScriptedPrompts::getColor(QColor &color, const QString &caption, QWidget *)
{
    TPromptRecord record;
    record.Kind = TPromptKind::Color;
    record.Caption = caption;
    record.Value = color.name();
    const auto answer = take<std::optional<QColor>>(record);
    if (!answer || !*answer)
        return false;
    color = **answer;
    return true;
}

bool TScriptedPrompts::getFontWithColor(QFont &font, QColor &color, const QString &caption, bool fixedPitchOnly,
                                        QWidget *)
{
    TPromptRecord record;
    record.Kind = TPromptKind::Font;
    record.Caption = caption;
    record.Value = font.toString() + QLatin1Char(' ') + color.name();
    record.Text = fixedPitchOnly ? QStringLiteral("fixed pitch, with colour") : QStringLiteral("with colour");
    const auto answer = take<FontColorAnswer>(record);
    if (!answer || !answer->Choice)
        return false;
    font = answer->Choice->first;
    color = answer->Choice->second;
    return true;
}

int TScriptedPrompts::execModal(QDialog &dialog)
{
    TPromptRecord record;
    record.Kind = TPromptKind::Modal;
    record.Caption = dialog.windowTitle();
    record.Text = dialog.objectName();
    const auto script = take<ModalScript>(record);
    dialog.setResult(QDialog::Rejected);
    if (!script || !*script)
        return QDialog::Rejected;
    dialog.show();
    (*script)(dialog);
    if (dialog.isVisible()) {
        fail(QStringLiteral("the script left open the ") + describe(record));
        dialog.reject();
    }
    return dialog.result();
}

// ---- current service ----

TPrompts &Prompts()
{
    static TQtPrompts standard;
    TPrompts *current = currentPrompts();
    return current ? *current : standard;
}

TPromptsScope::TPromptsScope(TPrompts &prompts) : Previous(currentPrompts())
{
    currentPrompts() = &prompts;
}

TPromptsScope::~TPromptsScope()
{
    currentPrompts() = Previous;
}
