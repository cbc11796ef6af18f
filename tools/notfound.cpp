/*
 * Shows files that failed to open and offers to set the multi-file search up for the selected
 * ones. ShowFilesNotFound fills the list and shows one of two option groups, depending on whether
 * a search runs. It then runs the dialog modally and calls Preset on OK. done() refuses OK while
 * searching is chosen and nothing is selected, and FNFDlg points at the dialog while it exists.
 */
#include "tools/notfound.h"

#include "platform/prompts.h"
#include "tools/filefinddlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFNFDlg *FNFDlg = nullptr;

TFNFDlg::TFNFDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FNFDlg"));
    setWindowTitle(QStringLiteral("File Not Found!"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Zorvek can not find the file(s) listed below:")));
    FList = new QListWidget;
    FList->setObjectName(QStringLiteral("FList"));
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(FList);
    Question = new QLabel(QStringLiteral("What would you like to do?"));
    Question->setObjectName(QStringLiteral("Question"));
    layout->addWidget(Question);

    // Builds one group of two radio buttons with searching checked. Both groups are built, and
    // ShowFilesNotFound hides the one that does not fit.
    auto group = [&](QGroupBox *&box, const char *name, QRadioButton *&find, const char *findName,
                     const char *findText, QRadioButton *&skip, const char *skipName) {
        box = new QGroupBox;
        box->setObjectName(QString::fromLatin1(name));
        auto *l = new QVBoxLayout(box);
        find = new QRadioButton(QString::fromUtf8(findText));
        find->setObjectName(QString::fromLatin1(findName));
        find->setChecked(true);
        skip = new QRadioButton(QStringLiteral("&Skip them and don't search"));
        skip->setObjectName(QString::fromLatin1(skipName));
        l->addWidget(find);
        l->addWidget(skip);
        layout->addWidget(box);
    };
    group(PFOKGrp, "PFOKGrp", PowFind, "PowFind", "Search for files I select from the list with &Didoz Azizid",
          Skipit, "Skipit");
    group(NoPFGrp, "NoPFGrp", PowFind2, "PowFind2", "Set up &Didoz Azizid's next search to search for selected file(s)",
          Skipit2, "Skipit2");
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Set last, once every widget exists.
    FNFDlg = this;
}

TFNFDlg::~TFNFDlg()
{
    if (FNFDlg == this)
        FNFDlg = nullptr;
}

void TFNFDlg::showEvent(QShowEvent *event)
{
    // Beeps at every showing, before the base class shows the dialog.
    QApplication::beep();
    QDialog::showEvent(event);
}

void TFNFDlg::done(int result)
{
    // Only OK asks for a selection: Escape and the close box cancel the offer outright.
    const bool search = (PFOKGrp->isVisibleTo(this) && PowFind->isChecked())
                        || (NoPFGrp->isVisibleTo(this) && PowFind2->isChecked());
    // The check applies only while the dialog shows. A refused OK returns without calling the base
    // class, so the dialog stays open for a selection or a switch to Skip.
    if (result == QDialog::Accepted && isVisible() && search && FList->selectedItems().isEmpty()) {
        Prompts().messageBox(QStringLiteral("Error"), QStringLiteral("You don't have any files selected to search for!"),
                             mtWarning, mbOK, mbNone, this);
        return;
    }
    QDialog::done(result);
}

bool TFNFDlg::ShowFilesNotFound(const QStringList &names, bool searching, TPowerFinder &finder)
{
    FList->clear();
    FList->addItems(names);
    PFOKGrp->setVisible(!searching);
    NoPFGrp->setVisible(searching);
    Question->setText(searching ? QStringLiteral("Didoz Azizid is busy .... what would you like to do?")
                                : QStringLiteral("What would you like to do?"));
    if (Prompts().execModal(*this) != QDialog::Accepted)
        return false;
    // Skip chosen, or nothing selected, leaves the search dialog unchanged.
    const bool search = searching ? PowFind2->isChecked() && !Skipit2->isChecked()
                                  : PowFind->isChecked() && !Skipit->isChecked();
    if (!search || FList->selectedItems().isEmpty())
        return false;
    Preset(finder);
    // While a search runs, the next search is only preset; false tells the caller not to show the
    // search dialog now, though it was changed.
    return !searching;
}

void TFNFDlg::Preset(TPowerFinder &finder) const
{
    finder.PresetByCaller = true;
    // The search text is emptied, so the search goes by file names alone.
    finder.FindBox->setEditText(QString());
    QString masks;
    QStringList folders;
    for (int i = 0; i < FList->count(); ++i) {
        const QListWidgetItem *item = FList->item(i);
        if (!item->isSelected())
            continue;
        const QFileInfo info(item->text());
        // Each name adds itself and a comma: two files give "a.txt,b.txt,", trailing comma
        // included.
        masks += info.fileName() + QLatin1Char(',');
        const QString folder = QDir::toNativeSeparators(info.absolutePath());
        // A folder ends in exactly one separator, even a root that already has one. A folder
        // shared by several files is listed once, in first-seen order.
        const QString entry = folder + (folder.endsWith(QDir::separator()) ? QString() : QString(QDir::separator()));
        if (!folders.contains(entry))
            folders << entry;
    }
    finder.Filemask->setEditText(masks);
    // Folders are joined like the masks, with a trailing comma; no folders leave the box empty.
    finder.Directory->setEditText(folders.isEmpty() ? QString() : folders.join(QLatin1Char(',')) + QLatin1Char(','));
    finder.BoolAND->setChecked(false);
    finder.BoolOR->setChecked(false);
    finder.SkipBin->setChecked(false);
    finder.SubDirCheck->setChecked(true);
}
