#pragma once
// Code page 437, the character set of the mail reader's folder files: bytes to text for the
// screen and back, so that a message shown and saved again keeps its bytes.

#include <QByteArray>
#include <QString>

QString Cp437ToQString(const QByteArray &bytes);
// Characters without a code page 437 form become `replacement`.
QByteArray QStringToCp437(const QString &text, char replacement = '?');
