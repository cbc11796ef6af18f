// The paragraph list's invariants, checked against a walk over its nodes: the totals, the chain,
// the index, and that every paragraph's display lines are those a fresh wrap under the list's
// settings (word wrap, wrap column, tab size) gives it, so that each display line shows the
// paragraph text the list maps it to; and that the index's stretches of nodes follow the chain.
#pragma once

#include "engine/paralist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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
    // The index's stretches hold the chain's nodes in order, from any paragraph on.
    const auto nodesOf = [&l](int first, int count) {
        std::vector<const TParaNode *> nodes;
        for (const TParaList::TNodeSpan span : l.NodeSpans(first, count))
            for (const TParaNodePtr &n : span)
                nodes.push_back(n.get());
        return nodes;
    };
    std::vector<const TParaNode *> chain;
    for (const TParaNode *n = l.First(); n; n = n->Next)
        chain.push_back(n);
    ASSERT_EQ(nodesOf(1, l.ParaCount()), chain);
    for (int k = 1; k <= l.ParaCount(); k += 97)
        ASSERT_EQ(nodesOf(k, 600), std::vector<const TParaNode *>(chain.begin() + (k - 1), chain.begin() + std::min(k - 1 + 600, int(chain.size()))));
}

} // namespace edtest
