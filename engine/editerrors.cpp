/*
 * Maps the editor's error codes to the text shown for them. EEditorError builds its message from
 * this function, and any code other than the six listed here, 0 included, gives the generic
 * message.
 */
#include "engine/editerrors.h"

std::string EditErrorMessage(int code)
{
    switch (code) {
    case ecNoMemory: return "insufficient memory for requested operation";
    case ecRegionTooLarge: return "Region is too large (> 64K)";
    case ecTooManyParas: return "Current operation will exceed the maximum number of allowed paragraphs";
    case ecCannotJoin: return "Cannot join paragraphs. New paragraph size exceeds maximum paragraph size";
    case ecTextTooLarge: return "Current operation will exceed the maximum editor text size";
    case ecParaTooLarge: return "Current operation will exceed the maximum paragraph size";
    default: return "Unknown Error condition";
    }
}
