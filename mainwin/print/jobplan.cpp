/*
 * Expands a print request into the pages of each job.
 */
#include "mainwin/print/jobplan.h"

#include <algorithm>

TJobPlan MakeJobPlan(const TPrintRequest &r)
{
    TJobPlan plan;
    if (r.ToPage < r.FromPage || r.FromPage < 1 || r.Copies < 1)
        return plan;
    std::vector<int> range;
    range.reserve(size_t(r.ToPage - r.FromPage + 1));
    for (int p = r.FromPage; p <= r.ToPage; ++p)
        range.push_back(p);
    if (r.Reverse)
        std::reverse(range.begin(), range.end());
    // For example, pages 2 to 4, two copies: collated gives [2,3,4] twice; not collated gives
    // [2,2,3,3,4,4].
    if (r.Collate) {
        plan.assign(size_t(r.Copies), range);
        return plan;
    }
    std::vector<int> job;
    job.reserve(range.size() * size_t(r.Copies));
    for (int p : range)
        job.insert(job.end(), size_t(r.Copies), p);
    plan.push_back(std::move(job));
    return plan;
}
