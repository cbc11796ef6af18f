#pragma once
// What becomes of an exception that reaches a command or an event of a window: the user reads its
// message in an error box titled with the program's name (through Prompts(), so tests answer it),
// and the program goes on. Command handlers and the editor window catch with these; the
// application object catches whatever a handler still lets through, so that no exception ever
// leaves Qt's event loop. User-interface thread only.

#include <QApplication>

#include <exception>
#include <functional>

class QWidget;

// Shows e's message in an error box over parent.
void ShowException(const std::exception &e, QWidget *parent = nullptr);

// Runs step; an exception it raises is shown as above. False when one was.
bool RunGuarded(const std::function<void()> &step, QWidget *parent = nullptr);

// The program's application object: every event is delivered inside the last catch.
class TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};
