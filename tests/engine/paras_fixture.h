// An editor filled paragraph by paragraph, for tests that address its text by (paragraph,
// position). The view decides where its clipboard goes.
#pragma once

#include "engine/editor.h"
#include "engine/editorview.h"

#include <QByteArray>

#include <string>
#include <vector>

namespace edtest {

template <class TView = TNullEditorView>
struct ParasEditor {
    explicit ParasEditor(const std::vector<std::string> &lines)
    {
        for (const std::string &l : lines)
            E.AppendParagraph(QByteArray::fromStdString(l));
        E.SetMetrics(8, 16, 800, 600);
    }
    // Paragraphs joined by "|" (the loaded text's last, empty paragraph included).
    std::string Text() { return E.Paragraphs().Text("|"); }
    // Selects from a to b, with the caret at b.
    void Select(TTextPos a, TTextPos b)
    {
        E.MoveCaretToPos(a);
        E.MoveCaretToPos(b, true);
    }

    TView View;
    TCustomEditor E{&View};
};

} // namespace edtest
