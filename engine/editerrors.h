// Error codes of the text store and the exceptions the editor raises for them.
#pragma once

#include <new>
#include <stdexcept>
#include <string>

// Codes returned by the paragraph list's editing operations (0 = success).
enum : int {
    ecOK = 0,
    ecNoMemory = 263,        // memory could not be allocated
    ecRegionTooLarge = 264,  // a region of text is too large
    ecTooManyParas = 265,    // ParaLimit would be exceeded
    ecCannotJoin = 266,      // two paragraphs cannot be joined
    ecTextTooLarge = 267,    // ByteLimit would be exceeded
    ecParaTooLarge = 268,    // ParaLengthLimit would be exceeded
};

// The message the editor shows for an error code ("Unknown Error condition" for any other code).
std::string EditErrorMessage(int code);

// Raised by the editor control for a failed edit when no OnError handler is set.
class EEditorError : public std::runtime_error {
public:
    explicit EEditorError(int code) : std::runtime_error(EditErrorMessage(code)), Code(code) {}
    int Code;
};

class EInvalidLineOrPara : public std::out_of_range {
public:
    EInvalidLineOrPara() : std::out_of_range("Invalid line or paragraph index") {}
};

class EInvalidLineOrCol : public std::out_of_range {
public:
    EInvalidLineOrCol() : std::out_of_range("Invalid line or column") {}
};

// A paragraph node could not get memory for its text or line table.
class EOutOfMemory : public std::bad_alloc {
public:
    const char *what() const noexcept override { return "insufficient memory for requested operation"; }
};
