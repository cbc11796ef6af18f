#pragma once
// The one way the program asks the user anything: message boxes, input boxes, the file, folder,
// font and colour dialogs, and modal forms. Code calls Prompts(); tests swap in a TScriptedPrompts
// with a TPromptsScope and answer from a queue, then check what was asked.

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

class QAbstractButton;
class QDialog;
class QWidget;

// Kinds of message box, after the original message dialog.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of a message box; the answer is the button pressed.
enum TMsgDlgBtn : unsigned {
    mbNone = 0,
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbAll = 1u << 7,
    mbNoToAll = 1u << 8,
    mbYesToAll = 1u << 9,
    mbHelp = 1u << 10,
};
Q_DECLARE_FLAGS(TMsgDlgButtons, TMsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(TMsgDlgButtons)

inline constexpr TMsgDlgButtons mbYesNo = TMsgDlgButtons(mbYes | mbNo);
inline constexpr TMsgDlgButtons mbYesNoCancel = TMsgDlgButtons(mbYes | mbNo | mbCancel);
inline constexpr TMsgDlgButtons mbOKCancel = TMsgDlgButtons(mbOK | mbCancel);
inline constexpr TMsgDlgButtons mbAbortRetryIgnore = TMsgDlgButtons(mbAbort | mbRetry | mbIgnore);

// The caption a message box of this kind gets when the caller gives none.
QString DefaultCaption(TMsgDlgType type);

// A failure's message with its cause below it ("No space left on device", or a writer's own
// message); the message alone when no cause is known.
QString WithCause(const QString &message, const QString &cause);
// "Unable to open <path>!" with the path in native form, as the file system has it, and the cause.
QString UnableToOpenText(const QString &path, const QString &cause);
// The button that closing the box without choosing stands for: Cancel, else No, else OK, else
// the first button offered.
TMsgDlgBtn EscapeButton(TMsgDlgButtons buttons);
// Buttons in the order they are shown.
QList<TMsgDlgBtn> ButtonsInOrder(TMsgDlgButtons buttons);

// Options of the open and save dialogs.
enum TFileDialogOption : unsigned {
    ofAllowMultiSelect = 1u << 0,
    ofFileMustExist = 1u << 1,
    ofCreatePrompt = 1u << 2,    // a missing name is offered for creation, not refused
    ofOverwritePrompt = 1u << 3,
    ofHideReadOnly = 1u << 4,
    ofNoChangeDir = 1u << 5,     // the process's current folder stays as it was
};
Q_DECLARE_FLAGS(TFileDialogOptions, TFileDialogOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFileDialogOptions)

// What an open or save dialog is asked with. Filter is in the "Text|*.txt;*.doc|All|*.*" form;
// FilterIndex is 1-based, as the callers keep it.
struct TFileDialogParams {
    QWidget *Parent = nullptr;
    QString Title;
    QString InitialDir;
    QString FileName;
    QString Filter;
    int FilterIndex = 1;
    QString DefaultExt;
    TFileDialogOptions Options;
};

// The user's choice in an open or save dialog; an empty Files list means cancelled.
struct TFileDialogResult {
    QStringList Files;
    int FilterIndex = 1;
    bool accepted() const { return !Files.isEmpty(); }
    QString file() const { return Files.isEmpty() ? QString() : Files.first(); }
};

// The patterns Qt's file lists are filtered by for one of our masks. Our masks read "*.*" as
// every file, and "name.*" as "name" with or without an extension (the multi-file search takes
// them so); a Qt pattern "*.*" would hide every name without a dot.
QStringList QtFilePatterns(const QString &mask);

// "Text|*.txt;*.doc|All|*.*" -> "Text (*.txt *.doc) (*.txt *.doc);;All (*.*) (*)": each entry
// is the name the "Files of type" list shows (with its masks, once), then the Qt patterns. The
// file dialogs hide the patterns part (QFileDialog::HideNameFilterDetails), so the user reads
// "All files (*.*)" while the list is filtered by "*".
QString QtNameFilters(const QString &pipeFilter);

class QFileDialog;
class QFontDialog;
// A new family chosen in the font dialog keeps the slant, width and weight the user has (those of
// the font given, or the style picked since), not the family's first listed style.
void KeepFontStyleAcrossFamilies(QFontDialog &dialog, const QFont &initial);
// Sets up a Qt file dialog from its parameters (title, folder, filter, name); the caller picks
// the mode.
void PrepareFileDialog(QFileDialog &dlg, const TFileDialogParams &params);

class TPrompts {
public:
    virtual ~TPrompts() = default;

    // Returns the button pressed; closing the box returns EscapeButton(buttons).
    virtual TMsgDlgBtn messageBox(const QString &caption, const QString &text, TMsgDlgType type,
                                  TMsgDlgButtons buttons, TMsgDlgBtn defaultButton = mbNone,
                                  QWidget *parent = nullptr) = 0;
    // An input box: true and the new text in value when confirmed; value untouched otherwise.
    virtual bool inputQuery(const QString &caption, const QString &prompt, QString &value,
                            QWidget *parent = nullptr) = 0;
    // An input box for a whole number. On screen its box takes digits only, so a letter never
    // reaches it; a service without a screen answers it as any input box.
    virtual bool inputNumber(const QString &caption, const QString &prompt, QString &value,
                             QWidget *parent = nullptr)
    {
        return inputQuery(caption, prompt, value, parent);
    }
    virtual TFileDialogResult getOpenFileNames(const TFileDialogParams &params) = 0;
    virtual TFileDialogResult getSaveFileName(const TFileDialogParams &params) = 0;
    // The chosen folder, or empty when cancelled.
    virtual QString getExistingDirectory(const QString &caption, const QString &initialDir,
                                         QWidget *parent = nullptr) = 0;
    // True and font set when confirmed. With fixedPitchOnly only families drawn fixed pitch are
    // offered, and a font given that is none starts the dialog on the one the editor draws instead.
    virtual bool getFont(QFont &font, const QString &caption, bool fixedPitchOnly,
                         QWidget *parent = nullptr) = 0;
    virtual bool getColor(QColor &color, const QString &caption, QWidget *parent = nullptr) = 0;
    // The font dialog with effects: face, size, styles, underline, strikeout and the text colour.
    // True and font and color set when confirmed. Return is OK wherever the focus is.
    virtual bool getFontWithColor(QFont &font, QColor &color, const QString &caption, bool fixedPitchOnly,
                                  QWidget *parent = nullptr) = 0;
    // Shows a modal form and returns its result (QDialog::Accepted or Rejected).
    virtual int execModal(QDialog &dialog) = 0;

    // A message box with the kind's own caption.
    TMsgDlgBtn messageDlg(const QString &text, TMsgDlgType type, TMsgDlgButtons buttons,
                          TMsgDlgBtn defaultButton = mbNone, QWidget *parent = nullptr)
    {
        return messageBox(DefaultCaption(type), text, type, buttons, defaultButton, parent);
    }
};

// A message box as text, as its Ctrl+C copies it: the caption, the message and the buttons'
// captions, each part between rules of dashes.
QString MessageBoxText(const QString &caption, const QString &text, const QList<QAbstractButton *> &buttons);

// Over Qt's own dialogs.
class TQtPrompts : public TPrompts {
public:
    TMsgDlgBtn messageBox(const QString &caption, const QString &text, TMsgDlgType type,
                          TMsgDlgButtons buttons, TMsgDlgBtn defaultButton,
                          QWidget *parent) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value,
                    QWidget *parent) override;
    bool inputNumber(const QString &caption, const QString &prompt, QString &value,
                     QWidget *parent) override;
    TFileDialogResult getOpenFileNames(const TFileDialogParams &params) override;
    TFileDialogResult getSaveFileName(const TFileDialogParams &params) override;
    QString getExistingDirectory(const QString &caption, const QString &initialDir,
                                 QWidget *parent) override;
    bool getFont(QFont &font, const QString &caption, bool fixedPitchOnly,
                 QWidget *parent) override;
    bool getColor(QColor &color, const QString &caption, QWidget *parent) override;
    bool getFontWithColor(QFont &font, QColor &color, const QString &caption, bool fixedPitchOnly,
                          QWidget *parent) override;
    int execModal(QDialog &dialog) override;
};

// What was asked, as a scripted prompts service records it.
enum class TPromptKind { Message, Input, OpenFiles, SaveFile, Directory, Font, Color, Modal };

struct TPromptRecord {
    TPromptKind Kind = TPromptKind::Message;
    QString Caption;       // title of the box, dialog or form
    QString Text;          // message text or input prompt; object name of a modal form
    TMsgDlgType Type = mtCustom;
    TMsgDlgButtons Buttons;
    TMsgDlgBtn DefaultButton = mbNone;
    QString Value;         // the initial text of an input box, file name or folder
    TFileDialogParams File;  // open and save dialogs
};

// Answers tests queue, one per prompt, in the order the prompts come.
class TScriptedPrompts : public TPrompts {
public:
    using ModalScript = std::function<void(QDialog &)>;

    TScriptedPrompts &pushButton(TMsgDlgBtn button);
    TScriptedPrompts &pushInput(std::optional<QString> text);       // nullopt: Cancel
    TScriptedPrompts &pushFiles(QStringList files, int filterIndex = 1); // empty: Cancel
    TScriptedPrompts &pushDirectory(QString folder);                 // empty: Cancel
    TScriptedPrompts &pushFont(std::optional<QFont> font);
    TScriptedPrompts &pushColor(std::optional<QColor> color);
    // The font dialog with effects; nullopt: Cancel.
    TScriptedPrompts &pushFontWithColor(std::optional<std::pair<QFont, QColor>> choice);
    // Drives the shown form (fill its controls, click its buttons); a form still open when the
    // script returns is an error and is closed as rejected.
    TScriptedPrompts &pushModal(ModalScript script);

    const QList<TPromptRecord> &asked() const { return Asked; }
    // Prompts that found no fitting answer, and answers that did not fit the prompt.
    const QStringList &errors() const { return Errors; }
    int pending() const { return int(Answers.size()); }

    // Called with each prompt before it is answered (to look at the program's state then).
    std::function<void(const TPromptRecord &)> OnAsk;
    // Called with each error as well as recording it.
    std::function<void(const QString &)> OnError;

    TMsgDlgBtn messageBox(const QString &caption, const QString &text, TMsgDlgType type,
                          TMsgDlgButtons buttons, TMsgDlgBtn defaultButton,
                          QWidget *parent) override;
    bool inputQuery(const QString &caption, const QString &prompt, QString &value,
                    QWidget *parent) override;
    TFileDialogResult getOpenFileNames(const TFileDialogParams &params) override;
    TFileDialogResult getSaveFileName(const TFileDialogParams &params) override;
    QString getExistingDirectory(const QString &caption, const QString &initialDir,
                                 QWidget *parent) override;
    bool getFont(QFont &font, const QString &caption, bool fixedPitchOnly,
                 QWidget *parent) override;
    bool getColor(QColor &color, const QString &caption, QWidget *parent) override;
    bool getFontWithColor(QFont &font, QColor &color, const QString &caption, bool fixedPitchOnly,
                          QWidget *parent) override;
    int execModal(QDialog &dialog) override;

private:
    struct FilesAnswer {
        QStringList Files;
        int FilterIndex;
    };
    struct DirectoryAnswer {
        QString Folder;
    };
    struct InputAnswer {
        std::optional<QString> Text;
    };
    struct FontColorAnswer {
        std::optional<std::pair<QFont, QColor>> Choice;
    };
    using Answer = std::variant<TMsgDlgBtn, InputAnswer, FilesAnswer, DirectoryAnswer,
                                std::optional<QFont>, std::optional<QColor>, FontColorAnswer, ModalScript>;

    template <typename T> std::optional<T> take(const TPromptRecord &record);
    void fail(const QString &message);

    std::deque<Answer> Answers;
    QList<TPromptRecord> Asked;
    QStringList Errors;
};

// The prompts service in use (a TQtPrompts unless a scope has put another in place).
TPrompts &Prompts();

// Puts a prompts service in place for its lifetime and restores the previous one after.
class TPromptsScope {
public:
    explicit TPromptsScope(TPrompts &prompts);
    ~TPromptsScope();
    TPromptsScope(const TPromptsScope &) = delete;
    TPromptsScope &operator=(const TPromptsScope &) = delete;

private:
    TPrompts *Previous;
};
