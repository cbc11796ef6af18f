#pragma once
// What a background load reads its file through: the file itself, unless a gate is set up. Every
// load started while a gate is up reads through it, and the gate's owner decides how far each may
// read: it holds the loads before a byte of their file, sees when one waits there, and lets them go
// on. What the owner does meanwhile then happens while the load is still on, on any machine and
// however fast it reads; the tests of what a window does during a load rely on it.
#include <QIODevice>
#include <QtGlobal>

#include <atomic>
#include <memory>

class TLoadGate
{
public:
    TLoadGate();  // the gate of every load started from now on; one gate at a time
    ~TLoadGate(); // lets every load go on and stands aside
    TLoadGate(const TLoadGate &) = delete;
    TLoadGate &operator=(const TLoadGate &) = delete;

    // Loads read no byte at or past `bytes` until they are let further; a negative count lifts the
    // limit. Takes effect at a load's next read.
    void HoldAt(qint64 bytes);
    void Release() { HoldAt(-1); }
    // A load waits at the limit set last, having read every byte before it (false from a move of
    // the limit until a load waits at the new one).
    bool Held() const;

    // The device a load started now reads instead of `file`, or null when no gate is up. A load
    // whose keepLoading is cleared reads on without waiting, so that a cancel never waits for the
    // gate.
    static std::unique_ptr<QIODevice> Through(QIODevice &file, std::shared_ptr<std::atomic<bool>> keepLoading);

    struct State;

private:
    std::shared_ptr<State> state_;
};
