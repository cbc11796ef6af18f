// The word count that the statistics command shows and the print preview's "%w" prints: a word
// is a run of characters other than the blank (code 32), counted on each display line, so a TAB
// does not split words. Window-free; the caller holds the list's lock while counting.
#pragma once

class TLineSource;

int CountWords(TLineSource &lines);

// The count of the last statistics command, for the preview's page texts.
extern int WordCount;
