// The small shared dialogs are made on first use, owned by the window that opened them first, and
// then only hidden between uses; each has one global that refers to it while it exists and that
// its destructor clears.
#pragma once

#include <QWidget>

template <class T> T &SharedDialog(T *&global, QWidget &owner)
{
    if (!global)
        global = new T(&owner); // owned by owner; the global only refers to it
    return *global;
}
