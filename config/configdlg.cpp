/*
 * Builds and runs the eight-page configuration dialog. Every settings widget is bound to a named
 * value in Copy, the settings copy taken when the dialog opens. Each edit writes Copy through the
 * widget's signal, and showSettings pushes Copy's values into the widgets through FBindings. OK
 * calls ApplyChanges, which stores the file-mask list, applies Copy and saves the sounds and the
 * speller configuration; Cancel does not call it. The speller pages edit Speller directly, and
 * FFilling mutes their change handlers while lists and boxes are filled, so filling is not taken
 * for a user's edit.
 */
#include "config/configdlg.h"

#include "components/dialogframe.h"
#include "components/coollist1.h"
#include "components/dialoghelp.h"
#include "components/zorvekvar.h"
#include "config/configlist.h"
#include "components/docfiles.h"
#include "components/maskdlg.h"
#include "platform/fixedfont.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// Callbacks into the speller's Ignore All and Change All lists. Each may be empty, so every use
// checks it before calling.
TConfigSpellerLink ConfigSpellerLink;

namespace {

// Separates descriptions and masks in the stored file-mask setting, so neither text may contain it
// (see askMask).
const QChar Sep(0xE3);
// Longest stored file-mask setting in characters; MaskSettingFromItems stops before passing it.
constexpr int MaskSettingLimit = 1024;
// The default mask is cut to this many characters wherever it is set.
constexpr int DefaultMaskLimit = 25;

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    // Leaves Return to the dialog's default OK button instead of whichever button has the focus.
    b->setAutoDefault(false);
    return b;
}

QSpinBox *spin(int min, int max, int step, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setRange(min, max);
    s->setSingleStep(step);
    return s;
}

// A value of the spin box other than its current one, as a setting value.
int otherSpinValue(const QSpinBox *s)
{
    const int v = s->value();
    // Steps up once and wraps to the minimum past the top. Example: the undo box (8 to 64, step
    // 16) gives 24 for 8, and 8 for 56 because 72 exceeds 64.
    return v + s->singleStep() <= s->maximum() ? v + s->singleStep() : s->minimum();
}

int listRow(const QListWidget *list)
{
    return list->currentRow();
}

} // namespace

// ---- File masks ----------------------------------------------------------------------------------

QStringList MaskItemsFromSetting(const QString &fileMasks)
{
    // Example: "Text", Sep, "*.txt", Sep, "All", Sep, "*.*", Sep splits into four pieces and an
    // empty tail, which is dropped. The pairs become "Text-(*.txt)" and "All-(*.*)". A leftover
    // odd piece has no mask and is skipped, and an empty setting gives no items.
    QStringList parts = fileMasks.split(Sep);
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList items;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        items << parts[i] + QStringLiteral("-(") + parts[i + 1] + QLatin1Char(')');
    return items;
}

namespace {

// Where the description ends: the last "-(" (a description may hold "-", a mask "-" too).
int maskCut(const QString &item)
{
    return item.lastIndexOf(QStringLiteral("-("));
}

} // namespace

QString MaskOfItem(const QString &item)
{
    // Example: "a-(b)-(*.c)" is cut at the second "-(", giving mask "*.c" and description "a-(b)".
    // Without any "-(", the mask is empty and the whole text is the description.
    const int cut = maskCut(item);
    if (cut < 0)
        return QString();
    QString mask = item.mid(cut + 2);
    // Only one closing parenthesis is removed, and only when it is there.
    if (mask.endsWith(QLatin1Char(')')))
        mask.chop(1);
    return mask;
}

QString MaskDescriptionOfItem(const QString &item)
{
    const int cut = maskCut(item);
    return cut < 0 ? item : item.left(cut);
}

bool MaskTextUsable(const QString &text)
{
    // A text holding the separator would split the stored setting in the wrong places when it is
    // read back.
    return !text.contains(Sep);
}

QString MaskSettingFromItems(const QStringList &items)
{
    QString out;
    for (const QString &item : items) {
        // Each item costs its description, its mask and two separators.
        const QString piece = MaskDescriptionOfItem(item) + Sep + MaskOfItem(item) + Sep;
        // The first item that would pass the limit ends the setting; the items after it are
        // dropped even when they are shorter.
        if (out.size() + piece.size() > MaskSettingLimit)
            break;
        out += piece;
    }
    return out;
}

int ConfigPageHelpContext(int page)
{
    // Indexed by tab position, in the order the build methods add the pages: Editor Defaults
    // first, Speller Options last. Any other index gets the first page's context.
    static const int contexts[] = {1069, 1070, 1073, 1075, 1076, 1078, 1080, 1081};
    return page >= 0 && page < 8 ? contexts[page] : contexts[0];
}

// ---- Building -------------------------------------------------------------------------------------

TConfigDialog::TConfigDialog(QWidget *parent)
    : QDialog(parent), Copy(TSettingsCopy::Take()), Speller(SpellConfig::Load(ConfigName))
{
    setObjectName(QStringLiteral("ConfigBox"));
    setWindowTitle(QStringLiteral("Configuration"));
    // A fixed border with only the system menu: every page has its place at the dialog's own size.
    SetFixedBorder(*this);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    ConfigurationNotebook = new QTabWidget(this);
    ConfigurationNotebook->setObjectName(QStringLiteral("ConfigurationNotebook"));
    ConfigurationNotebook->setUsesScrollButtons(false); // every page's tab stays in sight
    layout->addWidget(ConfigurationNotebook);
    // The pages are added in this order, and ConfigPageHelpContext's table follows it.
    buildEditorPage();
    buildFilePage();
    buildFontPage();
    buildBarkPage();
    buildSoundPage();
    buildGeneralPage();
    buildSpellerPages();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = button(QStringLiteral("Cancel"), this);
    BitBtn3 = button(QStringLiteral("Help"), this);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    layout->addLayout(buttons);
    // OK writes Copy back through ApplyChanges before closing; Cancel closes without calling it.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        ApplyChanges();
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TConfigDialog::BitBtn3Click);

    // The active page's tab caption is red.
    auto markTab = [this](int current) {
        for (int i = 0; i < ConfigurationNotebook->count(); ++i)
            ConfigurationNotebook->tabBar()->setTabTextColor(i, i == current ? QColor(Qt::red) : QColor());
    };
    connect(ConfigurationNotebook, &QTabWidget::currentChanged, this, markTab);
    // The first tab became current when it was added, before this connection existed, so it is
    // marked here by hand.
    markTab(0);

    // Order matters. bindAll needs every page's widgets, and showSettings needs both the bindings
    // and the sound rows that Sounds.Init prepares.
    bindAll();
    Sounds.Init();
    showSettings();
}

TConfigDialog::~TConfigDialog() = default;

void TConfigDialog::buildEditorPage()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    // The undo box counts in K; bindAll converts it to and from the byte setting.
    WrapColumnDefault = spin(1, 1000, 1, page);
    TabSizeDefault = spin(1, 255, 1, page);
    UndoSize = spin(8, 64, 16, page);
    AutoScrollSpeedDefault = spin(0, 1000, 10, page);
    DefaultWrapOnCheckBox = new QCheckBox(QStringLiteral("Turn wordwrap &on by default"), page);
    AutoIndentCheckBox = new QCheckBox(QStringLiteral("Enable auto-in&dentation"), page);
    MaximizeChildCheckBox = new QCheckBox(QStringLiteral("&Maximize edit windows"), page);
    // The three tab buttons share the page as parent, so checking one unchecks the others. bindAll
    // maps them to the TabType values 1, 2 and 0.
    FixedTabsRadioBtn = new QRadioButton(QStringLiteral("F&ixed tabs - Spaces to tab size"), page);
    SmartTabsRadioBtn = new QRadioButton(QStringLiteral("&Smart tabs - Dynamic tab size"), page);
    RealTabsRadioBtn = new QRadioButton(QStringLiteral("&Real tabs - Like a typewriter"), page);
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Wrap column"), page), r, 0);
    g->addWidget(WrapColumnDefault, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Tab size"), page), r, 0);
    g->addWidget(TabSizeDefault, r++, 1);
    // A label's "&" letter moves the focus to its box.
    const auto boxLabel = [page](const QString &text, QWidget *box) {
        auto *label = new QLabel(text, page);
        label->setBuddy(box);
        return label;
    };
    g->addWidget(boxLabel(QStringLiteral("&Undo buffer size in K (1024 bytes)"), UndoSize), r, 0);
    g->addWidget(UndoSize, r++, 1);
    g->addWidget(boxLabel(QStringLiteral("Auto-scroll s&peed"), AutoScrollSpeedDefault), r, 0);
    g->addWidget(AutoScrollSpeedDefault, r++, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{DefaultWrapOnCheckBox, AutoIndentCheckBox, MaximizeChildCheckBox,
                                                      FixedTabsRadioBtn, SmartTabsRadioBtn, RealTabsRadioBtn})
        g->addWidget(w, r++, 0, 1, 2);
    ConfigurationNotebook->addTab(page, QStringLiteral("&Editor Defaults"));
}

void TConfigDialog::buildFilePage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *masks = new QGroupBox(QStringLiteral("File masks:"), page);
    auto *mg = new QGridLayout(masks);
    DefaultMask = new QLineEdit(masks);
    DefaultMask->setReadOnly(true);
    MaskList = new QListWidget(masks);
    // The list keeps itself sorted, so added or edited items move to their alphabetical place.
    MaskList->setSortingEnabled(true);
    AddMaskBtn = button(QStringLiteral("&Add"), masks);
    EditMaskBtn = button(QStringLiteral("&Edit"), masks);
    RemoveMaskBtn = button(QStringLiteral("&Remove"), masks);
    SetDefaultMaskBtn = button(QStringLiteral("&Set default"), masks);
    mg->addWidget(DefaultMask, 0, 0, 1, 4);
    mg->addWidget(MaskList, 1, 0, 1, 4);
    mg->addWidget(AddMaskBtn, 2, 0);
    mg->addWidget(EditMaskBtn, 2, 1);
    mg->addWidget(RemoveMaskBtn, 2, 2);
    mg->addWidget(SetDefaultMaskBtn, 2, 3);
    v->addWidget(masks);
    auto *row = new QHBoxLayout;
    MRUListCheckBox = new QCheckBox(QStringLiteral("Track last"), page);
    LastFilesDefault = spin(5, 100, 5, page);
    row->addWidget(MRUListCheckBox);
    row->addWidget(LastFilesDefault);
    row->addWidget(new QLabel(QStringLiteral("files"), page));
    row->addStretch();
    v->addLayout(row);
    ReloadLastOpenFilesCheckBox = new QCheckBox(QStringLiteral("Re&load last open files"), page);
    CreateBackupCheckBox = new QCheckBox(QStringLiteral("Create &backup file"), page);
    BackgroundOpenFilesCheckBox = new QCheckBox(QStringLiteral("Ba&ckground open files"), page);
    UseRecycle = new QRadioButton(QStringLiteral("&Put deleted files in recycle bin"), page);
    AlwaysDel = new QRadioButton(QStringLiteral("Always &delete files from disk"), page);
    AlwaysAsk = new QRadioButton(QStringLiteral("As&k where to put deleted files"), page);
    CRLFCheckBox = new QCheckBox(QStringLiteral("Sa&ve with carriage return and line feed"), page);
    TrimLines = new QCheckBox(QStringLiteral("&Trim trailing blanks on save"), page);
    for (QWidget *w : std::initializer_list<QWidget *>{ReloadLastOpenFilesCheckBox, CreateBackupCheckBox,
                                                      BackgroundOpenFilesCheckBox, UseRecycle, AlwaysDel, AlwaysAsk,
                                                      CRLFCheckBox, TrimLines})
        v->addWidget(w);
    // The deleted-file choices are hidden when IsNT351 holds, but their bindings still run.
    for (QRadioButton *b : {UseRecycle, AlwaysDel, AlwaysAsk})
        b->setVisible(!IsNT351);
    connect(AddMaskBtn, &QPushButton::clicked, this, &TConfigDialog::AddMaskBtnClick);
    connect(EditMaskBtn, &QPushButton::clicked, this, &TConfigDialog::EditMaskBtnClick);
    connect(RemoveMaskBtn, &QPushButton::clicked, this, &TConfigDialog::RemoveMaskBtnClick);
    connect(SetDefaultMaskBtn, &QPushButton::clicked, this, &TConfigDialog::SetDefaultMaskBtnClick);
    // A double-click makes the clicked item, now the current one, the default mask.
    connect(MaskList, &QListWidget::itemDoubleClicked, this, &TConfigDialog::SetDefaultMaskBtnClick);
    ConfigurationNotebook->addTab(page, QStringLiteral("&File"));
}

void TConfigDialog::buildFontPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    Preview = new QFrame(page);
    Preview->setFrameShape(QFrame::Panel);
    // Fills with the palette's Window colour, which the background-colour combo sets, so the frame
    // previews the editor background.
    Preview->setAutoFillBackground(true);
    auto *pv = new QVBoxLayout(Preview);
    Label1 = new QLabel(QStringLiteral("Welcome to Zorvek Edit 1.5"), Preview);
    Label4 = new QLabel(QStringLiteral("by Quillon Works"), Preview);
    for (QLabel *l : {Label1, Label4}) {
        l->setAlignment(Qt::AlignCenter);
        pv->addWidget(l);
    }
    v->addWidget(Preview);
    SelectEditorFontBtn = button(QStringLiteral("Select Default Editor Fo&nt"), page);
    v->addWidget(SelectEditorFontBtn);
    v->addWidget(new QLabel(QStringLiteral("Select Editor Background Color"), page));
    BKColorCombo = new TCoolColorCombo(page);
    v->addWidget(BKColorCombo);
    FontGlobal = new QCheckBox(QStringLiteral("Apply font to all open files"), page);
    v->addWidget(FontGlobal);
    v->addStretch();
    connect(SelectEditorFontBtn, &QPushButton::clicked, this, &TConfigDialog::SelectEditorFontBtnClick);
    ConfigurationNotebook->addTab(page, QStringLiteral("Fo&nt && Color"));
}

void TConfigDialog::buildBarkPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("Use these settings to control whether or not (or how) Zorvek Edit will"), page));
    v->addWidget(new QLabel(QStringLiteral("display the animated icon and bark sound when you minimize him."), page));
    BarkNever = new QRadioButton(QStringLiteral("Never    -    Zorvek will shut-up."), page);
    BarkOnce = new QRadioButton(QStringLiteral("Once    -    Zorvek will bark when minimized for the first time only."), page);
    BarkAlways = new QRadioButton(QStringLiteral("Always    -    Zorvek will always bark when minimized."), page);
    for (QRadioButton *b : {BarkNever, BarkOnce, BarkAlways})
        v->addWidget(b);
    v->addStretch();
    ConfigurationNotebook->addTab(page, QStringLiteral("&Bark"));
}

void TConfigDialog::buildSoundPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    EnableSoundChkBox = new QCheckBox(QStringLiteral("Enable Sounds"), page);
    SoundList = new QListWidget(page);
    CurrPath = new QLabel(page);
    auto *row = new QHBoxLayout;
    SoundBrowseBtn = button(QStringLiteral("Select A Sound"), page);
    SoundPlayBtn = button(QStringLiteral("Play"), page);
    SoundStopBtn = button(QStringLiteral("Stop"), page);
    SoundClearBtn = button(QStringLiteral("Clear Sound"), page);
    row->addWidget(SoundBrowseBtn);
    row->addWidget(SoundPlayBtn);
    row->addWidget(SoundStopBtn);
    row->addWidget(SoundClearBtn);
    v->addWidget(EnableSoundChkBox);
    v->addWidget(SoundList);
    v->addWidget(CurrPath);
    v->addLayout(row);
    connect(SoundList, &QListWidget::currentRowChanged, this, &TConfigDialog::soundRowChanged);
    // After a file is chosen, the path text and the Play button are refreshed for the same row.
    connect(SoundBrowseBtn, &QPushButton::clicked, this, [this] {
        Sounds.Browse(SoundList->currentRow(), this);
        soundRowChanged();
    });
    connect(SoundPlayBtn, &QPushButton::clicked, this, [this] { Sounds.Play(SoundList->currentRow()); });
    connect(SoundList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { Sounds.Play(SoundList->row(item)); });
    connect(SoundStopBtn, &QPushButton::clicked, this, [] { TSoundPageModel::Stop(); });
    connect(SoundClearBtn, &QPushButton::clicked, this, [this] {
        Sounds.Clear(SoundList->currentRow());
        soundRowChanged();
    });
    ConfigurationNotebook->addTab(page, QStringLiteral("&Sound"));
}

void TConfigDialog::buildGeneralPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("Zorvek Edit Configs Available:"), page));
    ConfigList = new QComboBox(page);
    v->addWidget(ConfigList);
    auto *row = new QHBoxLayout;
    CloneBtn = button(QStringLiteral("&Clone selected"), page);
    DeleteBtn = button(QStringLiteral("&Delete selected"), page);
    ShortcutBtn = button(QStringLiteral("&Make shortcut"), page);
    row->addWidget(CloneBtn);
    row->addWidget(DeleteBtn);
    row->addWidget(ShortcutBtn);
    v->addLayout(row);
    SplashChk = new QCheckBox(QStringLiteral("&No Splash Screen on Startup"), page);
    v->addWidget(SplashChk);
    auto *sys = new QGroupBox(QStringLiteral("System Files:"), page);
    auto *sg = new QGridLayout(sys);
    auto *text = new QLabel(QStringLiteral("ZorvekEdit32 allows you to specify two additional system files to be loaded when "
                                           "you select the Load System Files menu item.  Enter the full path and name for "
                                           "these files below, or click the attached button to browse for a file."),
                            sys);
    text->setWordWrap(true);
    System1 = new QLineEdit(sys);
    System2 = new QLineEdit(sys);
    AttachedButton1 = button(QStringLiteral("..."), sys);
    AttachedButton2 = button(QStringLiteral("..."), sys);
    sg->addWidget(text, 0, 0, 1, 2);
    sg->addWidget(System1, 1, 0);
    sg->addWidget(AttachedButton1, 1, 1);
    sg->addWidget(System2, 2, 0);
    sg->addWidget(AttachedButton2, 2, 1);
    v->addWidget(sys);
    v->addStretch();
    // Each change of selection re-evaluates which configuration buttons apply.
    connect(ConfigList, &QComboBox::currentIndexChanged, this, &TConfigDialog::ConfigListChange);
    connect(CloneBtn, &QPushButton::clicked, this, &TConfigDialog::CloneBtnClick);
    connect(DeleteBtn, &QPushButton::clicked, this, &TConfigDialog::DeleteBtnClick);
    connect(ShortcutBtn, &QPushButton::clicked, this, &TConfigDialog::ShortcutBtnClick);
    connect(AttachedButton1, &QPushButton::clicked, this, &TConfigDialog::AttachedButton1Click);
    connect(AttachedButton2, &QPushButton::clicked, this, &TConfigDialog::AttachedButton2Click);
    ConfigurationNotebook->addTab(page, QStringLiteral("&General"));
}

void TConfigDialog::buildSpellerPages()
{
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    MainLB = new QListWidget(page);
    UserLB = new QListWidget(page);
    MUp = button(QStringLiteral("\u25B2"), page);
    MDown = button(QStringLiteral("\u25BC"), page);
    MAdd = button(QStringLiteral("&Add"), page);
    MRemove = button(QStringLiteral("&Remove"), page);
    UUp = button(QStringLiteral("\u25B2"), page);
    UDown = button(QStringLiteral("\u25BC"), page);
    UAdd = button(QStringLiteral("&Add"), page);
    URemove = button(QStringLiteral("&Remove"), page);
    UNew = button(QStringLiteral("&New"), page);
    AddTo = new QComboBox(page);
    g->addWidget(new QLabel(QStringLiteral("Main Dictionaries:"), page), 0, 0);
    g->addWidget(MainLB, 1, 0, 4, 1);
    g->addWidget(MUp, 1, 1);
    g->addWidget(MDown, 2, 1);
    g->addWidget(MAdd, 3, 1);
    g->addWidget(MRemove, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("User-defined Dictionaries:"), page), 5, 0);
    g->addWidget(UserLB, 6, 0, 5, 1);
    g->addWidget(UUp, 6, 1);
    g->addWidget(UDown, 7, 1);
    g->addWidget(UAdd, 8, 1);
    g->addWidget(URemove, 9, 1);
    g->addWidget(UNew, 10, 1);
    auto *addToLabel = new QLabel(QStringLiteral("Add Words &To:"), page);
    addToLabel->setBuddy(AddTo);
    g->addWidget(addToLabel, 11, 0);
    g->addWidget(AddTo, 12, 0);
    connect(MUp, &QPushButton::clicked, this, &TConfigDialog::MUpClick);
    connect(MDown, &QPushButton::clicked, this, &TConfigDialog::MDownClick);
    connect(UUp, &QPushButton::clicked, this, &TConfigDialog::UUpClick);
    connect(UDown, &QPushButton::clicked, this, &TConfigDialog::UDownClick);
    connect(MAdd, &QPushButton::clicked, this, &TConfigDialog::MAddClick);
    connect(MRemove, &QPushButton::clicked, this, &TConfigDialog::MRemoveClick);
    connect(UAdd, &QPushButton::clicked, this, &TConfigDialog::UAddClick);
    connect(URemove, &QPushButton::clicked, this, &TConfigDialog::URemoveClick);
    connect(UNew, &QPushButton::clicked, this, &TConfigDialog::UNewClick);
    // activated fires only on the user's choice, not when FillAddToList sets the index.
    connect(AddTo, &QComboBox::activated, this, &TConfigDialog::AddToChange);
    for (QListWidget *list : {MainLB, UserLB})
        connect(list, &QListWidget::itemChanged, this, [this, list](QListWidgetItem *item) {
            // Filling the lists sets check states too; those are not user edits.
            if (FFilling)
                return;
            const int row = list->row(item);
            const bool on = item->checkState() == Qt::Checked;
            if (list == MainLB) {
                // A row outside Speller.Main is ignored.
                if (row < 0 || row >= int(Speller.Main.size()))
                    return;
                // A main dictionary whose file is missing cannot be turned on: the user is told,
                // and the check is taken back.
                if (on && !QFileInfo::exists(Speller.Main[row].FileName)) {
                    Prompts().messageDlg(QStringLiteral("This dictionary file:\r\n") + Speller.Main[row].FileName
                                             + QStringLiteral("\r\ncould not be located.\r\n\r\nThis dictionary file needs to be\r\n"
                                                              "moved to the specified directory,\r\nor this entry should be removed.\r\n"),
                                         mtInformation, mbOK, mbNone, this);
                    // Muted so that this uncheck does not re-enter the handler.
                    FFilling = true;
                    item->setCheckState(Qt::Unchecked);
                    FFilling = false;
                    return;
                }
                Speller.Main[row].Enabled = on;
            } else {
                Speller.SetUserEnabled(row, on);
            }
            // Which user dictionaries can take new words depends on what is enabled, so the Add To
            // choice is rebuilt.
            FillAddToList();
        });
    ConfigurationNotebook->addTab(page, QStringLiteral("Speller &Dictionaries"));

    auto *opts = new QWidget;
    auto *v = new QVBoxLayout(opts);
    // Each option box records its bit in OptionBoxes, so fillSpellerLists can show Speller's
    // options, and it writes the bit back when toggled outside filling.
    auto box = [&](QGroupBox *group, const QString &caption, TSpellOption bit, bool visible = true) {
        auto *c = new QCheckBox(caption, group);
        group->layout()->addWidget(c);
        c->setVisible(visible);
        OptionBoxes.emplace_back(c, bit);
        connect(c, &QCheckBox::toggled, this, [this, bit](bool on) {
            if (!FFilling)
                Speller.SetOption(bit, on);
        });
    };
    auto group = [&](const QString &title) {
        auto *gb = new QGroupBox(title, opts);
        new QVBoxLayout(gb);
        v->addWidget(gb);
        return gb;
    };
    QGroupBox *ignore = group(QStringLiteral("Ignore:"));
    box(ignore, QStringLiteral("Words in &UPPERCASE"), soIgnoreUpCase);
    box(ignore, QStringLiteral("Words Containing &Numbers"), soIgnoreNumbers);
    box(ignore, QStringLiteral("&HTML Tags"), soIgnoreHTML);
    box(ignore, QStringLiteral("UR&Ls and E-mail Addresses"), soIgnoreInternet);
    QGroupBox *suggest = group(QStringLiteral("Suggestions:"));
    box(suggest, QStringLiteral("&Generate Automatically"), soAutoSuggest);
    box(suggest, QStringLiteral("From &Primary Dictionary Only"), soPrimaryOnly);
    QGroupBox *general = group(QStringLiteral("General:"));
    box(general, QStringLiteral("&Re-check Replaced Words"), soReCheck);
    // The hidden boxes still belong to OptionBoxes, so their options are shown as loaded and kept.
    box(general, QStringLiteral("Pr&ompt on Repeated Word"), soRepeated, false);
    box(general, QStringLiteral("Prompt on &Dual CAps"), soDualCaps, false);
    auto *row = new QHBoxLayout;
    ResetIgnore = button(QStringLiteral("Reset Ignore &All"), opts);
    ResetChange = button(QStringLiteral("R&eset Change All"), opts);
    // Disabled until showSettings finds something to reset.
    ResetIgnore->setEnabled(false);
    ResetChange->setEnabled(false);
    row->addWidget(ResetIgnore);
    row->addWidget(ResetChange);
    v->addLayout(row);
    v->addStretch();
    connect(ResetIgnore, &QPushButton::clicked, this, &TConfigDialog::ResetIgnoreClick);
    connect(ResetChange, &QPushButton::clicked, this, &TConfigDialog::ResetChangeClick);
    ConfigurationNotebook->addTab(opts, QStringLiteral("Speller &Options"));
}

// ---- Bindings -------------------------------------------------------------------------------------

void TConfigDialog::bindAll()
{
    // Each helper connects the widget's change signal to Copy.Set and records a binding. The
    // binding holds the setting name, the widget, a callable that shows a value, one that reads
    // the shown value, and one that yields a value different from it.
    auto check = [this](const char *name, QCheckBox *box, bool inverted = false) {
        // inverted serves a box whose check means false, as "No Splash Screen" does for Splash:
        // Splash true leaves the box unchecked.
        connect(box, &QCheckBox::toggled, this, [this, name, inverted](bool on) { Copy.Set(QString::fromLatin1(name), on != inverted); });
        FBindings.push_back({name, box, [box, inverted](const TSettingValue &v) { box->setChecked(std::get<bool>(v) != inverted); },
                             [box, inverted] { return TSettingValue(box->isChecked() != inverted); },
                             [box, inverted] { return TSettingValue(box->isChecked() == inverted); }});
    };
    // A spin box whose text t stands for the setting value toSetting(t).
    auto number = [this](const char *name, QSpinBox *box, std::function<int(int)> toSetting = nullptr,
                         std::function<int(int)> fromSetting = nullptr) {
        // Without converters, the box shows the setting itself.
        if (!toSetting)
            toSetting = [](int v) { return v; };
        if (!fromSetting)
            fromSetting = [](int v) { return v; };
        // A value the box only shows (the setting rounded to the box's unit) leaves the setting as it is.
        connect(box, &QSpinBox::valueChanged, this, [this, name, toSetting, fromSetting](int v) {
            const QString key = QString::fromLatin1(name);
            // Example with the undo box: a setting of 20000 shows as (20000 + 1) / 1024 = 19 K.
            // The valueChanged that setValue raises finds 19 equal to 19 and keeps 20000, instead
            // of writing 19 * 1024 - 1 = 19455.
            if (fromSetting(Copy.Int(key)) != v)
                Copy.Set(key, toSetting(v));
        });
        FBindings.push_back({name, box, [box, fromSetting](const TSettingValue &v) { box->setValue(fromSetting(std::get<int>(v))); },
                             [this, name, box, toSetting, fromSetting] {
                                 const int current = Copy.Int(QString::fromLatin1(name));
                                 // Reports the stored value while the box still shows its
                                 // rounding, and the converted box value once the user has changed
                                 // it.
                                 return TSettingValue(fromSetting(current) == box->value() ? current : toSetting(box->value()));
                             },
                             [box, toSetting] { return TSettingValue(toSetting(otherSpinValue(box))); }});
    };
    // Radio buttons that give one integer setting its values.
    auto choice = [this](const char *name, std::vector<std::pair<QRadioButton *, int>> buttons) {
        for (const auto &[b, value] : buttons)
            connect(b, &QRadioButton::toggled, this, [this, name, value = value](bool on) {
                if (on)
                    Copy.Set(QString::fromLatin1(name), value);
            });
        // The value of the checked button, or -1 when none is checked.
        auto shown = [buttons] {
            for (const auto &[b, value] : buttons)
                if (b->isChecked())
                    return value;
            return -1;
        };
        FBindings.push_back({name, buttons.front().first,
                             [buttons](const TSettingValue &v) {
                                 // A value that no button stands for leaves the buttons as they
                                 // were.
                                 for (const auto &[b, value] : buttons)
                                     if (value == std::get<int>(v))
                                         b->setChecked(true);
                             },
                             [shown] { return TSettingValue(shown()); },
                             [buttons, shown] {
                                 // The first button value that differs from the shown one.
                                 const int s = shown();
                                 for (const auto &[b, value] : buttons)
                                     if (value != s)
                                         return TSettingValue(value);
                                 return TSettingValue(s);
                             }});
    };
    // Radio buttons that each own a Boolean setting: the chosen one true, the others false.
    auto exclusive = [this](std::vector<std::pair<QRadioButton *, const char *>> buttons) {
        // Toggling a button on writes true to its own setting. The button that goes off writes
        // false to its setting through its own toggled signal.
        for (const auto &[b, name] : buttons) {
            connect(b, &QRadioButton::toggled, this, [this, name = name](bool on) { Copy.Set(QString::fromLatin1(name), on); });
            QRadioButton *self = b;
            FBindings.push_back({name, b,
                                 [self, buttons](const TSettingValue &v) {
                                     // A checked auto-exclusive radio button cannot simply be
                                     // unchecked, so a false value for it is shown by checking
                                     // another button. The toggled signals then write both
                                     // settings.
                                     if (std::get<bool>(v)) {
                                         self->setChecked(true);
                                         return;
                                     }
                                     // An unchecked button already shows false.
                                     if (!self->isChecked())
                                         return;
                                     for (const auto &[other, n] : buttons)
                                         if (other != self && !other->isChecked()) {
                                             other->setChecked(true);
                                             return;
                                         }
                                 },
                                 [self] { return TSettingValue(self->isChecked()); },
                                 [self] { return TSettingValue(!self->isChecked()); }});
        }
    };
    auto text = [this](const char *name, QLineEdit *edit) {
        connect(edit, &QLineEdit::textChanged, this, [this, name](const QString &t) { Copy.Set(QString::fromLatin1(name), t); });
        FBindings.push_back({name, edit, [edit](const TSettingValue &v) { edit->setText(std::get<QString>(v)); },
                             [edit] { return TSettingValue(edit->text()); },
                             [edit] { return TSettingValue(edit->text() + QStringLiteral("/other")); }});
    };

    number("WrapColumn", WrapColumnDefault);
    check("WordWrap", DefaultWrapOnCheckBox);
    check("AutoIndentDefault", AutoIndentCheckBox);
    check("Maximize", MaximizeChildCheckBox);
    number("TabSize", TabSizeDefault);
    choice("TabType", {{FixedTabsRadioBtn, 1}, {SmartTabsRadioBtn, 2}, {RealTabsRadioBtn, 0}});
    // The box shows K, and the setting is bytes less one: 16 K is stored as 16383, and 16383 shows
    // as 16.
    number("DefUndoBufSize", UndoSize, [](int k) { return k * 1024 - 1; }, [](int v) { return (v + 1) / 1024; });
    number("AutoScrollSpeed", AutoScrollSpeedDefault);

    // The mask list has no signal binding; its edits reach Copy only when ApplyChanges stores
    // maskSettingFromList.
    FBindings.push_back({"DefaultFileMask", MaskList,
                         [this](const TSettingValue &v) {
                             MaskList->clear();
                             MaskList->addItems(MaskItemsFromSetting(std::get<QString>(v)));
                         },
                         [this] { return TSettingValue(maskSettingFromList()); },
                         [this] {
                             // Adding an extra item and sorting gives a setting different from the
                             // current one.
                             QStringList items = MaskItemsFromSetting(maskSettingFromList());
                             items << QStringLiteral("Other files-(*.oth)");
                             items.sort();
                             return TSettingValue(MaskSettingFromItems(items));
                         }});
    FBindings.push_back({"DefaultOfDefaultFileMask", DefaultMask,
                         [this](const TSettingValue &v) {
                             // Cut to the limit and written back, so Copy holds what the box
                             // shows.
                             const QString mask = std::get<QString>(v).left(DefaultMaskLimit);
                             Copy.Set(QStringLiteral("DefaultOfDefaultFileMask"), mask);
                             DefaultMask->setText(QStringLiteral("Default ") + mask);
                         },
                         [this] { return TSettingValue(DefaultMask->text().mid(8)); },
                         [this] {
                             // "*.oth", unless that is already the default, then "*.txt".
                             return TSettingValue(DefaultMask->text().mid(8) == QLatin1String("*.oth") ? QStringLiteral("*.txt")
                                                                                                     : QStringLiteral("*.oth"));
                         }});
    check("UseMRUList", MRUListCheckBox);
    number("FilesToTrack", LastFilesDefault);
    check("ReloadLastOpenFiles", ReloadLastOpenFilesCheckBox);
    check("CreateBackup", CreateBackupCheckBox);
    check("BackgroundOpen", BackgroundOpenFilesCheckBox);
    exclusive({{UseRecycle, "UseRecycle"}, {AlwaysDel, "Killem"}, {AlwaysAsk, "AskMe"}});
    check("InsertCrLf", CRLFCheckBox);
    check("TrimOnSave", TrimLines);

    FBindings.push_back({"DefFont", SelectEditorFontBtn,
                         [this](const TSettingValue &v) {
                             // A text that does not parse leaves f at TFont's defaults. ChooseFont
                             // then stores the text of the font actually shown, so Copy holds it
                             // in FontToString's form.
                             TFont f;
                             FontFromString(std::get<QString>(v), f);
                             ChooseFont(f);
                         },
                         [this] { return TSettingValue(Copy.Str(QStringLiteral("DefFont"))); },
                         [this] {
                             TFont f;
                             FontFromString(Copy.Str(QStringLiteral("DefFont")), f);
                             // A larger font with bold flipped is surely a different font text.
                             f.Size += 1;
                             f.Bold = !f.Bold;
                             return TSettingValue(FontToString(f));
                         }});
    // The combo reports changes through OnChange, which updates Copy and the preview background
    // together.
    BKColorCombo->OnChange = [this] {
        Copy.Set(QStringLiteral("BackGroundColor"), int(BKColorCombo->SelectedColor()));
        QPalette p = Preview->palette();
        p.setColor(QPalette::Window, ColorToQColor(BKColorCombo->SelectedColor()));
        Preview->setPalette(p);
    };
    FBindings.push_back({"BackGroundColor", BKColorCombo,
                         [this](const TSettingValue &v) {
                             // Only the 16 table colours can be selected; any other value clicks
                             // no item.
                             for (int i = 0; i < 16; ++i)
                                 if (TCoolColorCombo::Colors[i] == std::get<int>(v))
                                     BKColorCombo->Click(i);
                         },
                         [this] { return TSettingValue(int(BKColorCombo->SelectedColor())); },
                         [this] {
                             // The first table colour other than the selected one, or black if
                             // every entry equals it.
                             for (TColor c : TCoolColorCombo::Colors)
                                 if (c != BKColorCombo->SelectedColor())
                                     return TSettingValue(int(c));
                             return TSettingValue(int(clBlack));
                         }});
    choice("DoBark", {{BarkNever, 0}, {BarkOnce, 1}, {BarkAlways, 2}});
    check("UseSounds", EnableSoundChkBox);
    check("Splash", SplashChk, true);
    text("SystemOther1", System1);
    text("SystemOther2", System2);
}

QString TConfigDialog::maskSettingFromList() const
{
    // Reads the items in the list's sorted order, so the stored setting is sorted too and the
    // length limit drops the last items first.
    QStringList items;
    for (int i = 0; i < MaskList->count(); ++i)
        items << MaskList->item(i)->text();
    return MaskSettingFromItems(items);
}

void TConfigDialog::showSettings()
{
    // Shows each binding's value from Copy. The widgets' own signals may write the same values
    // back into Copy as they change.
    for (const TBinding &b : FBindings)
        b.Enter(Copy.Value(QString::fromLatin1(b.Setting)));
    // The colour combo keeps its item for a colour outside its table; the copy keeps the colour.
    Copy.Set(QStringLiteral("BackGroundColor"), int(BackGroundColor));
    // The preview gets the stored colour even when the combo cannot show it.
    QPalette p = Preview->palette();
    p.setColor(QPalette::Window, ColorToQColor(BackGroundColor));
    Preview->setPalette(p);
    showPreviewFont();

    FFilling = true;
    for (const auto &row : Sounds.rows())
        SoundList->addItem(row.Name);
    FFilling = false;
    // Making the first row current fills in the path text and the Play button through
    // soundRowChanged.
    if (SoundList->count() > 0)
        SoundList->setCurrentRow(0);

    // Lists the configurations with the run's own configuration selected.
    UserListLoad(ConfigName);
    fillSpellerLists();
    // Each reset button is enabled only when its count callback is set and reports entries.
    ResetIgnore->setEnabled(ConfigSpellerLink.IgnoreAllCount && ConfigSpellerLink.IgnoreAllCount() > 0);
    ResetChange->setEnabled(ConfigSpellerLink.ChangeAllCount && ConfigSpellerLink.ChangeAllCount() > 0);
}

void TConfigDialog::showPreviewFont()
{
    TFont f;
    FontFromString(Copy.Str(QStringLiteral("DefFont")), f);
    for (QLabel *l : {Label1, Label4}) {
        // As the editor will draw it: a font that is not fixed pitch gives way to the system's.
        l->setFont(DrawableFixedFont(f.QtFont()));
        QPalette p = l->palette();
        // The font colour is shown as the labels' text colour.
        p.setColor(QPalette::WindowText, ColorToQColor(f.Color));
        l->setPalette(p);
    }
}

// ---- OK ---------------------------------------------------------------------------------------------

void TConfigDialog::ApplyChanges()
{
    // Compared before Copy.Apply runs, while UseMRUList still holds its earlier value.
    const bool mruChanged = Copy.Bool(QStringLiteral("UseMRUList")) != UseMRUList;
    // The mask list has no signal binding, so its contents are stored here, before Apply.
    Copy.Set(QStringLiteral("DefaultFileMask"), maskSettingFromList());
    Copy.Apply();
    // Reset first, so a DefFont text that does not parse gives the default font rather than
    // keeping the previous one.
    EditorFont = TFont();
    FontFromString(DefFont, EditorFont);
    // Sounds and the speller configuration are saved apart from Copy.
    Sounds.SaveSounds();
    // The writer's own message names the file and the cause in one sentence, as every failed
    // write of the program says it; the file alone is named when no cause is known.
    if (QString error; !Speller.Save(ConfigName, &error))
        Prompts().messageDlg(error.isEmpty() ? QStringLiteral("Could not write ") + SpellConfig::FilePath() : error,
                             mtWarning, mbOK, mbNone, this);
    if (mruChanged)
        Prompts().messageBox(QStringLiteral("Notice"),
                             QStringLiteral("Changes to the MRU List will take effect\n\rthe next time you start Zorvek Edit!"),
                             mtWarning, mbOK, mbNone, this);
}

bool TConfigDialog::FontToAll() const
{
    return FontGlobal->isChecked();
}

void TConfigDialog::keyPressEvent(QKeyEvent *event)
{
    // F1 shows the help for the current page, as the Help button does.
    if (event->key() == Qt::Key_F1) {
        BitBtn3Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TConfigDialog::BitBtn3Click()
{
    ShowDialogHelp(this, ConfigPageHelpContext(ConfigurationNotebook->currentIndex()));
}

// ---- File masks -------------------------------------------------------------------------------------

namespace {

TFileMaskDlg &maskDialog(QWidget *parent)
{
    // One mask dialog is created on first use and kept for later calls; its parent is the window
    // of the first caller.
    if (!FileMaskDlg)
        FileMaskDlg = new TFileMaskDlg(parent);
    return *FileMaskDlg;
}

} // namespace

bool TConfigDialog::askMask(TFileMaskDlg &dlg)
{
    // Asks again until both texts are usable or the user cancels.
    for (;;) {
        if (Prompts().execModal(dlg) != QDialog::Accepted)
            return false;
        if (MaskTextUsable(dlg.DlgDesc->text()) && MaskTextUsable(dlg.DlgMask->text()))
            return true;
        // The stored list separates its items by this very character.
        Prompts().messageBox(QStringLiteral("Error"),
                             QStringLiteral("A file mask or its description can not contain the character \"") + Sep
                                 + QStringLiteral("\"."),
                             mtWarning, mbOK, mbNone, this);
    }
}

void TConfigDialog::AddMaskBtnClick()
{
    TFileMaskDlg &dlg = maskDialog(window());
    // Cleared because the shared dialog keeps the texts of its previous use.
    dlg.DlgDesc->clear();
    dlg.DlgMask->clear();
    if (!askMask(dlg))
        return;
    // Written in the "description-(mask)" form that MaskOfItem and MaskDescriptionOfItem take
    // apart.
    auto *item = new QListWidgetItem(dlg.DlgDesc->text() + QStringLiteral("-(") + dlg.DlgMask->text() + QLatin1Char(')'));
    MaskList->addItem(item);
    MaskList->setCurrentItem(item);
}

void TConfigDialog::EditMaskBtnClick()
{
    QListWidgetItem *old = MaskList->currentItem();
    if (!old) {
        Prompts().messageBox(QStringLiteral("Error"), QStringLiteral("There is nothing marked to edit!"), mtWarning, mbOK, mbNone, this);
        return;
    }
    TFileMaskDlg &dlg = maskDialog(window());
    dlg.DlgDesc->setText(MaskDescriptionOfItem(old->text()));
    dlg.DlgMask->setText(MaskOfItem(old->text()));
    if (!askMask(dlg))
        return;
    // The old item is replaced only once the dialog is accepted; on cancel it stays as it was.
    // Adding the item anew lets the sorted list place it.
    delete old;
    auto *item = new QListWidgetItem(dlg.DlgDesc->text() + QStringLiteral("-(") + dlg.DlgMask->text() + QLatin1Char(')'));
    MaskList->addItem(item);
    MaskList->setCurrentItem(item);
}

void TConfigDialog::RemoveMaskBtnClick()
{
    QListWidgetItem *item = MaskList->currentItem();
    if (!item) {
        Prompts().messageBox(QStringLiteral("Error"), QStringLiteral("There is nothing marked to remove!"), mtWarning, mbOK, mbNone, this);
        return;
    }
    delete item;
    // Leaves the first row current, so Edit, Remove and Set default have an item to act on.
    if (MaskList->count() > 0)
        MaskList->setCurrentRow(0);
}

void TConfigDialog::SetDefaultMaskBtnClick()
{
    QListWidgetItem *item = MaskList->currentItem();
    if (!item) {
        Prompts().messageBox(QStringLiteral("Error"), QStringLiteral("There is nothing marked to set as the default!"), mtWarning,
                             mbOK, mbNone, this);
        return;
    }
    // Example: for "Text-(*.txt)" the setting becomes "*.txt" and the box shows "Default *.txt".
    const QString mask = MaskOfItem(item->text()).left(DefaultMaskLimit);
    Copy.Set(QStringLiteral("DefaultOfDefaultFileMask"), mask);
    DefaultMask->setText(QStringLiteral("Default ") + mask);
}

// ---- Font and system files --------------------------------------------------------------------------

void TConfigDialog::SelectEditorFontBtnClick()
{
    TFont f;
    FontFromString(Copy.Str(QStringLiteral("DefFont")), f);
    // The font dialog starts from the font and colour stored in Copy.
    QFont qf = f.QtFont();
    QColor colour = ColorToQColor(f.Color);
    if (!Prompts().getFontWithColor(qf, colour, QStringLiteral("Font"), true, this))
        return;
    TFont chosen;
    // The face name is cut to 31 characters.
    chosen.Name = qf.family().left(31);
    chosen.Color = QColorToColor(colour);
    // A font sized in pixels has no point size, so the previous size is kept.
    chosen.Size = qf.pointSize() > 0 ? qf.pointSize() : f.Size;
    // The pitch comes from the font actually resolved: fixed, or else default. A font chosen here
    // never gets fpVariable.
    chosen.Pitch = QFontInfo(qf).fixedPitch() ? TFontPitch::fpFixed : TFontPitch::fpDefault;
    chosen.Bold = qf.bold();
    chosen.Italic = qf.italic();
    chosen.Underline = qf.underline();
    chosen.StrikeOut = qf.strikeOut();
    ChooseFont(chosen);
}

void TConfigDialog::ChooseFont(const TFont &font)
{
    // Every font choice goes through here, so Copy and the preview stay alike.
    Copy.Set(QStringLiteral("DefFont"), FontToString(font));
    showPreviewFont();
}

void TConfigDialog::browseSystemFile(QLineEdit *edit, const char *)
{
    TFileDialogParams params;
    params.Parent = this;
    params.Title = QStringLiteral("Select a system file for the Load System Files function");
    // Starts in the last folder used, with a filter built from the stored masks and the default
    // mask.
    params.InitialDir = Copy.Str(QStringLiteral("LastPath"));
    params.Filter = FileDialogFilter(Copy.Str(QStringLiteral("DefaultFileMask")), Copy.Str(QStringLiteral("DefaultOfDefaultFileMask")));
    const TFileDialogResult r = Prompts().getOpenFileNames(params);
    if (!r.accepted())
        return;
    // Only the box is set; its textChanged binding writes the setting. The file's folder becomes
    // LastPath for the next browse.
    edit->setText(r.file());
    Copy.Set(QStringLiteral("LastPath"), QFileInfo(r.file()).absolutePath());
}

void TConfigDialog::AttachedButton1Click()
{
    browseSystemFile(System1, "SystemOther1");
}

void TConfigDialog::AttachedButton2Click()
{
    browseSystemFile(System2, "SystemOther2");
}

void TConfigDialog::soundRowChanged()
{
    // With no current row, the path is cleared and Play is disabled.
    const int row = SoundList->currentRow();
    CurrPath->setText(row >= 0 ? Sounds.CurrPathText(row) : QString());
    SoundPlayBtn->setEnabled(row >= 0 && Sounds.CanPlay(row));
}

// ---- Configuration list ------------------------------------------------------------------------------

void TConfigDialog::UserListLoad(const QString &select)
{
    // Signals are held back while the list is rebuilt, so the change handler runs once, below,
    // instead of at each step.
    ConfigList->blockSignals(true);
    ConfigList->clear();
    ConfigList->addItems(ConfigNames());
    // Names are matched in upper case. A name that is not found gives index -1, which disables
    // Clone and Make shortcut.
    ConfigList->setCurrentIndex(ConfigList->findText(select.toUpper()));
    ConfigList->blockSignals(false);
    ConfigListChange();
}

void TConfigDialog::ConfigListChange()
{
    DeleteBtn->setEnabled(CanDeleteConfig(ConfigList->currentText()));
    CloneBtn->setEnabled(ConfigList->currentIndex() >= 0);
    ShortcutBtn->setEnabled(ConfigList->currentIndex() >= 0);
}

void TConfigDialog::CloneBtnClick()
{
    if (ConfigList->currentIndex() < 0)
        return;
    // A non-empty result means a clone was made. The list is reloaded with the run's configuration
    // selected again, not the clone.
    if (!CloneConfig(ConfigList->currentText(), this).isEmpty())
        UserListLoad(ConfigName);
}

void TConfigDialog::DeleteBtnClick()
{
    if (ConfigList->currentIndex() < 0)
        return;
    // After a deletion, the list is reloaded with the run's configuration selected.
    if (DeleteConfig(ConfigList->currentText(), this))
        UserListLoad(ConfigName);
}

void TConfigDialog::ShortcutBtnClick()
{
    if (ConfigList->currentIndex() < 0)
        return;
    const QString name = ConfigList->currentText();
    OfferConfigShortcutFor(name, ConfigHasPassword(name), ShortcutQuestion(name), this);
}

// ---- Speller pages -----------------------------------------------------------------------------------

void TConfigDialog::fillSpellerLists()
{
    // Muted while the check states are set, or itemChanged would treat each one as a user edit.
    FFilling = true;
    MainLB->clear();
    for (const auto &d : Speller.Main) {
        auto *item = new QListWidgetItem(d.Name, MainLB);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(d.Enabled ? Qt::Checked : Qt::Unchecked);
    }
    UserLB->clear();
    for (const auto &d : Speller.User) {
        // User dictionaries are listed by file name only; each row matches its index in
        // Speller.User.
        auto *item = new QListWidgetItem(QFileInfo(d.FileName).fileName(), UserLB);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(d.Enabled ? Qt::Checked : Qt::Unchecked);
    }
    // The option boxes are set under FFilling too, so their toggled handlers leave Speller alone.
    for (const auto &[box, bit] : OptionBoxes)
        box->setChecked(Speller.IsOption(bit));
    FFilling = false;
    FillAddToList();
}

void TConfigDialog::FillAddToList()
{
    Speller.FixAddTo();
    AddTo->clear();
    // Each item carries its index into Speller.User as data, which AddToChange reads back.
    for (int i : Speller.AddToCandidates())
        AddTo->addItem(QFileInfo(Speller.User[i].FileName).fileName(), i);
    // An AddToIndex that is not among the candidates leaves the combo without a selection.
    AddTo->setCurrentIndex(AddTo->findData(Speller.AddToIndex));
}

void TConfigDialog::AddToChange()
{
    const QVariant d = AddTo->currentData();
    // With nothing selected, the index becomes -1.
    Speller.AddToIndex = d.isValid() ? d.toInt() : -1;
}

void TConfigDialog::ToggleEntry(QListWidget *list, int row)
{
    // A changed check state raises itemChanged, so the toggle takes effect through the same
    // handler as a click.
    if (QListWidgetItem *item = list->item(row))
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TConfigDialog::MUpClick()
{
    const int row = listRow(MainLB);
    // The lists are rebuilt from Speller after a move, and the selection follows the moved entry
    // one row up.
    if (Speller.MoveMain(row, true)) {
        fillSpellerLists();
        MainLB->setCurrentRow(row - 1);
    }
}

void TConfigDialog::MDownClick()
{
    const int row = listRow(MainLB);
    // The lists are rebuilt, and the selection follows the moved entry one row down.
    if (Speller.MoveMain(row, false)) {
        fillSpellerLists();
        MainLB->setCurrentRow(row + 1);
    }
}

void TConfigDialog::UUpClick()
{
    const int row = listRow(UserLB);
    // The user list is rebuilt, and the selection follows the entry one row up.
    if (Speller.MoveUser(row, true)) {
        fillSpellerLists();
        UserLB->setCurrentRow(row - 1);
    }
}

void TConfigDialog::UDownClick()
{
    const int row = listRow(UserLB);
    // The user list is rebuilt, and the selection follows the entry one row down.
    if (Speller.MoveUser(row, false)) {
        fillSpellerLists();
        UserLB->setCurrentRow(row + 1);
    }
}

void TConfigDialog::MAddClick()
{
    TFileDialogParams params;
    params.Parent = this;
    params.Title = QStringLiteral("Open Main Dictionary");
    params.Filter = QStringLiteral("Dictionary Files|*.dic");
    params.Options = ofFileMustExist;
    const TFileDialogResult r = Prompts().getOpenFileNames(params);
    if (!r.accepted())
        return;
    // A new main dictionary goes to the end of the list and is selected there.
    Speller.Main.push_back(SpellConfig::MainEntry(r.file()));
    fillSpellerLists();
    MainLB->setCurrentRow(MainLB->count() - 1);
}

void TConfigDialog::MRemoveClick()
{
    const int row = listRow(MainLB);
    if (Speller.RemoveMain(row)) {
        fillSpellerLists();
        // Keeps the same row selected, or the last row when the removed entry was last; the row is
        // -1 once the list is empty.
        MainLB->setCurrentRow(std::min(row, MainLB->count() - 1));
    }
}

void TConfigDialog::UAddClick()
{
    TFileDialogParams params;
    params.Parent = this;
    params.Title = QStringLiteral("Open User Dictionary");
    params.Filter = QStringLiteral("User Dictionaries|*.udt;*.dic");
    params.Options = ofFileMustExist;
    const TFileDialogResult r = Prompts().getOpenFileNames(params);
    if (!r.accepted())
        return;
    Speller.AddUser(r.file());
    fillSpellerLists();
    // The added dictionary is the last row and is selected.
    UserLB->setCurrentRow(UserLB->count() - 1);
}

void TConfigDialog::URemoveClick()
{
    const int row = listRow(UserLB);
    if (Speller.RemoveUser(row)) {
        fillSpellerLists();
        // Keeps the same row selected, or the new last row.
        UserLB->setCurrentRow(std::min(row, UserLB->count() - 1));
    }
}

void TConfigDialog::UNewClick()
{
    TFileDialogParams params;
    params.Parent = this;
    params.Title = QStringLiteral("New User Dictionary:");
    params.Filter = QStringLiteral("User Dictionary File|*.udt");
    params.DefaultExt = QStringLiteral("udt");
    // Suggests the folder that holds the speller's configuration file.
    params.InitialDir = QFileInfo(SpellConfig::FilePath()).absolutePath();
    params.Options = ofOverwritePrompt;
    const TFileDialogResult r = Prompts().getSaveFileName(params);
    if (!r.accepted())
        return;
    Speller.AddUser(r.file());
    fillSpellerLists();
    UserLB->setCurrentRow(UserLB->count() - 1);
}

void TConfigDialog::ResetIgnoreClick()
{
    // Each reset is offered once per dialog: its button is disabled before the reset runs, and the
    // callback is called only when it is set.
    ResetIgnore->setEnabled(false);
    if (ConfigSpellerLink.ResetIgnoreAll)
        ConfigSpellerLink.ResetIgnoreAll();
}

void TConfigDialog::ResetChangeClick()
{
    // Disabled before the reset runs; the callback is called only when it is set.
    ResetChange->setEnabled(false);
    if (ConfigSpellerLink.ResetChangeAll)
        ConfigSpellerLink.ResetChangeAll();
}
