// The rectangle a caret of a given shape covers in a character cell whose top left is (x, y).
#pragma once

#include "engine/editor.h"

#include <QRect>

QRect CaretRect(const TEditCaret &caret, int x, int y, int charWidth, int lineHeight);
