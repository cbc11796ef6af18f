// The paragraph list's invariants, checked against a walk over its nodes: the totals, the chain,
// the index, and that every paragraph's display lines are those a fresh wrap under the list's
// settings (word wrap, wrap column, tab size) gives it, so that each display line shows the
// paragraph text the list maps it to.
#pragma once

#include "engine/paralist.h"

#include <gtest/gtest.h>

namespace edtest {

inline void CheckListInvariants(TParaList &l)
{
    int count = 0, bytes = 0, lines = 0;
    const TParaNode *prev = nullptr;
    for (const TParaNode *n = l.First(); n; n = n->Next) {
        ASSERT_EQ(n->Prev, prev);
        ++count;
        bytes += n->Length();
        lines += n->LineCount();
        prev = n;
    }
    ASSERT_EQ(prev, l.Last());
    ASSERT_EQ(l.ParaCount(), count);
    ASSERT_EQ(l.ByteCount(), bytes + 2 * (count - 1));
    ASSERT_EQ(l.LineCount(), lines);
    int line = 1, k = 1;
    for (const TParaNode *n = l.First(); n; n = n->Next, ++k) {
        ASSERT_EQ(l.FindPara(k), n);
        const char *t;
        int len;
        ASSERT_EQ(l.FindLine(line, t, len), n);
        int col;
        ASSERT_EQ(l.ParaToLine(k, 1, col), line);
        const TParaNodePtr fresh = TParaNode::Create(nullptr, n->Text(), n->Length(), l.EffectiveWrapColumn(), l.TabSize());
        ASSERT_EQ(n->LineCount(), fresh->LineCount()) << "paragraph " << k << " \"" << n->Text() << "\"";
        for (int i = 0; i < n->LineCount(); ++i)
            ASSERT_EQ(n->LineStart(i), fresh->LineStart(i)) << "paragraph " << k << ", display line " << i + 1;
        line += n->LineCount();
    }
}

} // namespace edtest
