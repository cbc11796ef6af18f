// Access keys (a button's underlined letter, with Alt or, in a message box, alone) act as on the
// desktop the program is made for, in every window of the application.
//
// A button answers its key at once. Qt presses the button, draws it down and clicks it a tenth of
// a second later; a box closed by the click stays on the screen meanwhile with the keyboard, and
// the keys typed right after the answer ("n" then the text meant for the document behind) reach
// the box, which has no use for them, instead of the window that has the keyboard next. Clicked at
// once, the box is gone before the next key is delivered, and that key goes where the keyboard
// goes.
//
// Alt with a letter that no control of the window stands for types nothing in a text box, nor
// picks an item of a list by its first letter (Qt does either with the letter): it beeps, as a key
// nothing takes does.
//
// User-interface thread only.
#pragma once

// Puts the behaviour in place for the whole application. Idempotent.
void InstallAccessKeys();
