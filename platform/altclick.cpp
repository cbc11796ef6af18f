#include "platform/altclick.h"

#include "platform/xconnection.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

#include <cstring>

namespace {

// The input extension's events Qt asks the server for (the pointer's presses and crossings):
// their kinds, and where they hold the mode of a crossing and the modifiers in effect. (The
// library puts four bytes of its own at 32 in an extension's long event.)
constexpr quint16 InputButtonPress = 4;
constexpr quint16 InputLeave = 8;
constexpr int InputCrossingMode = 18;
constexpr int InputLeaveModifiers = 68;
constexpr int InputPressModifiers = 76;
// A crossing because someone took the pointer: the core's and the extension's mode alike.
constexpr quint8 ModeGrab = XCB_NOTIFY_MODE_GRAB;

quint32 u32(const quint8 *b, int at)
{
    quint32 v;
    std::memcpy(&v, b + at, sizeof v);
    return v;
}
quint16 u16(const quint8 *b, int at)
{
    quint16 v;
    std::memcpy(&v, b + at, sizeof v);
    return v;
}

class TAltClick : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit TAltClick(xcb_connection_t *c) : QObject(qApp)
    {
        static const char name[] = "XInputExtension";
        const TXcbReply<xcb_query_extension_reply_t> input(
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof name - 1, name), nullptr));
        if (input && input->present)
            FInput = input->major_opcode;
        qApp->installNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType == "xcb_generic_event_t" && pressedWithAlt(static_cast<const quint8 *>(message)))
            tell();
        return false;
    }

private:
    quint8 FInput = 0;
    // Where the press is told: no widget acts on it, the application's event filters see it.
    QObject FNobody;

    bool pressedWithAlt(const quint8 *b) const
    {
        switch (b[0] & 0x7f) {
        case XCB_BUTTON_PRESS: // state at 28
            return u16(b, 28) & XCB_MOD_MASK_1;
        case XCB_LEAVE_NOTIFY: // state at 28, mode at 30
            return b[30] == ModeGrab && (u16(b, 28) & XCB_MOD_MASK_1);
        case XCB_GE_GENERIC: // extension at 1, kind at 8
            if (!FInput || b[1] != FInput)
                return false;
            switch (u16(b, 8)) {
            case InputButtonPress:
                return u32(b, InputPressModifiers) & XCB_MOD_MASK_1;
            case InputLeave:
                return b[InputCrossingMode] == ModeGrab && (u32(b, InputLeaveModifiers) & XCB_MOD_MASK_1);
            default:
                return false;
            }
        default:
            return false;
        }
    }

    void tell()
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(), QPointF(), Qt::LeftButton, Qt::LeftButton,
                          Qt::AltModifier);
        QCoreApplication::sendEvent(&FNobody, &press);
    }
};

} // namespace

void InstallAltClick()
{
    // Owned by the application: a later application gets its own.
    static QPointer<TAltClick> installed;
    if (installed || !qApp)
        return;
    if (xcb_connection_t *c = XConnection())
        installed = new TAltClick(c);
}
